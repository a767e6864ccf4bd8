#pragma once
// The database every benchmark works on: a fresh encrypted file in a
// temporary folder (the program's folder for the run), opened on the given
// connection, with a generated school of the given shape.
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "db/Connection.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace benchschool {

inline const char* const kKey = "benchkey";

inline QString CreateDatabase(const QTemporaryDir& dir, db::Connection& cnn) {
    sys::SetProgramDir(dir.path());
    const QString path = dir.path() + "/qv_nb";
    db::Connection::Create(path, kKey, SchemaSql());
    cnn.Open(db::Connection::MakeConnectionString(path, kKey));
    return path;
}

inline schoolgen::School Open(const QTemporaryDir& dir, db::Connection& cnn,
                              const schoolgen::SchoolShape& shape) {
    CreateDatabase(dir, cnn);
    return schoolgen::Make(cnn, shape);
}

inline schoolgen::SchoolShape Shape(int classes) {
    schoolgen::SchoolShape shape;
    shape.classes = classes;
    return shape;
}

// The main program of a benchmark without windows, under the program's own
// memory settings.
inline int RunBenchmarks(int argc, char** argv) {
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

} // namespace benchschool
