#pragma once
// A model with classes, teachers, courses and plan rows for the constraint
// window tests, the commands of the constraint windows registered, and small
// readers of the setting tables.
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "scheduler/RunSchedule.h"
#include "tests/support/SchoolRows.h"
#include "db/Recordset.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <gtest/gtest.h>

void RegisterConstraintsCommands();

class ConstraintsTest : public testdb::SchoolTest {
  protected:
    void SetUp() override {
        SetUpModel("2026-09-01", "2027-01-20");
        ClearCommands();
        RegisterConstraintsCommands();
    }

    // Makes a model the current one, as the model chooser does.
    void Choose(const QString& y, const QString& t, const QString& name) {
        S_Xn = y;
        S_Xq = t;
        S_PkName = name;
    }
    void AddDay(int d, int m, int a, int e, const QString& model = QString()) {
        schoolrows::AddWeekdays(model.isEmpty() ? xn : model, d, 1, m, a, e);
    }
    QString AddClass(const QString& name, const QString& jb = "高中", const QString& nj = "高一",
                     const QString& wl = "理", const QString& fl = "普通") {
        return schoolrows::Add(schoolrows::Class{name, jb, nj, wl, fl});
    }
    QString AddTeacher(const QString& name, const QString& zwjb = "教师", const QString& zc = "一级") {
        return schoolrows::Add(schoolrows::Teacher{.name = name, .zc = zc, .zwjb = zwjb});
    }
    // A scheduling run of the current model with a repeatable random
    // sequence; the error lines of its report.
    QStringList Schedule(uint64_t seed) {
        sys::FixRandomSeed(seed);
        RunInputs in;
        in.xnId = xn;
        in.xn = S_Xn;
        in.xq = S_Xq;
        in.options.saveLog = false;
        RunState state;
        RunReport report;
        SysRandom random;
        RunSchedule(Cnn, in, state, report, random);
        return report.Errors();
    }
    int64_t Count(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toInt(); }
    QString Text(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toString(); }
    // Runs the deletes of closed windows.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Another program on the file: a second connection of its own.
    void InOtherProgram(const std::function<void(db::Connection&)>& work) {
        db::Connection second;
        second.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        work(second);
        second.Close();
    }
    // Deletes a record, in this program or in another one, keeping a copy
    // that Restore puts back.
    void Delete(const QString& table, const QString& id, bool otherProgram) {
        Cnn.Execute(QStringLiteral("create temp table kept as select * from %1 where id=?").arg(table), {id});
        const QString sql = QStringLiteral("delete from %1 where id=?").arg(table);
        if (otherProgram)
            InOtherProgram([&](db::Connection& c) { c.Execute(sql, {id}); });
        else
            Cnn.Execute(sql, {id});
    }
    void Restore(const QString& table) {
        Cnn.Execute(QStringLiteral("insert into %1 select * from kept").arg(table));
        Cnn.Execute("drop table kept");
    }
    static QStringList Messages() {
        QStringList out;
        for (const ui::MsgRecord& r : ui::msgtest::Shown())
            out << r.text;
        return out;
    }
};
