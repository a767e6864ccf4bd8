#pragma once
// A fresh database file per test, made from the schema in a temporary folder
// that also serves as the program's folder (settings file included).
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testdb {

constexpr const char* kPassword = "testkey";

// Creates <dir>/qv_nb from the schema with kPassword and writes the settings.
QString CreateDatabase(const QString& dir, const QString& password = kPassword);

// Fixture: temp folder as the program's folder, a database in it, the shared
// connection Cnn opened on it, shared values reset, hooks cleared.
class DbTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString dir() const { return tmp_->path(); }
    QString dbPath() const { return tmp_->path() + "/qv_nb"; }

    std::unique_ptr<QTemporaryDir> tmp_;
};

// What a test program that drives windows adds to every test: run at the end
// of SetUp and at the start of TearDown (the window hooks cleared, the open
// windows unloaded). A test program of the core libraries sets none.
void SetWindowHooks(std::function<void()> afterSetUp, std::function<void()> beforeTearDown);

// Every test of a program that drives windows ends through this (a listener
// its main adds, which also defines it): a modal driver that its window never
// took, or a message-box answer that no box used, means the test did not go
// where it meant to, and fails it. The queues are empty for the next test
// either way.
void ExpectQueuesUsed();

} // namespace testdb
