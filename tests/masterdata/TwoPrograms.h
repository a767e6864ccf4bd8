#pragma once
// What the master-data window tests share: a fixture with another program on
// the same file (a second connection), the master-data commands registered
// and the model 甲 of 2026-2027 第1学期 chosen; and a window opened by its
// command at a usual screen size, made the active one.
#include "masterdata/windows/MasterdataCommands.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "tests/support/Gestures.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"

#include <QCoreApplication>

namespace mdtest {

class TwoPrograms : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        ClearCommands();
        RegisterMasterdataCommands();
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "甲";
    }
    void TearDown() override {
        other.Close();
        DbTest::TearDown();
    }
    // Every table a case fills, emptied, so that each case starts afresh.
    void emptySchool() {
        for (const char* t : {"dm_zwjb", "dm_zc", "dm_jyz", "dm_jb", "dm_fl", "info_js", "info_kc", "info_bj",
                              "info_jxjh", "sz_xn"})
            Cnn.Execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

  public: // for the cases' lambdas
    QString scalar(const char* sql, const db::Params& p = {}) {
        return Cnn.Scalar(QString::fromUtf8(sql), p).toString();
    }
    db::Connection other; // another program on the same file
};

// The window a command opened, at a usual screen size, made the active one.
template <class W> W& OpenedAtUsualSize(const char* command) {
    EXPECT_TRUE(RunCommand(QString::fromLatin1(command))) << command;
    W& w = ui::Instance<W>();
    w.showNormal();
    w.resize(1280, 800);
    QCoreApplication::processEvents();
    gesture::Activate(&w);
    return w;
}

} // namespace mdtest
