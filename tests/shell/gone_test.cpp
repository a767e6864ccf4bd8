// A save or delete in the shell's windows on a record deleted meanwhile, in
// another window or by another program on the file (a second connection):
// it writes nothing, says so naming the record, and the window shows its list
// (or tree) as it now stands, the user's input kept. The same command on a
// record that is still there is done as before. Each recipe runs through the
// real window, by its keys and buttons.
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmYHGL.h"
#include "tests/support/Gestures.h"
#include "db/Write.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <map>

namespace {

QString scalar(const QString& sql, const db::Params& p = {}) {
    return Cnn.Scalar(sql, p).toString();
}

// Every text a tree or list shows, all columns.
QStringList shownTexts(const QTreeWidget* v) {
    QStringList t;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(v)); *it; ++it)
        for (int c = 0; c < v->columnCount(); ++c)
            t << (*it)->text(c);
    return t;
}

QTreeWidgetItem* find(QTreeWidget* v, const QString& text, int column = 0) {
    for (QTreeWidgetItemIterator it(v); *it; ++it)
        if ((*it)->text(column) == text) return *it;
    return nullptr;
}

void typeOver(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    gesture::Type(box, text);
}

class Gone : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sys::SetClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    }
    void TearDown() override {
        other.Close();
        DbTest::TearDown();
    }

    // The school's users, right items and models, the same for every round.
    void reset() {
        for (const char* t : {"e_user", "e_userqx", "e_userqxen", "sz_xn"})
            Cnn.Execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        const auto user = [](int id, const QString& name, int admin) {
            Cnn.Execute("insert into e_user (id, name, pwd, qx, admin) values (?,?,?,'排课管理',?)",
                        {id, name, sys::HashPassword("pw", 1000), admin});
        };
        user(1, "root", 0);
        user(2, "小李", 1);
        user(3, "小王", 1);
        int item = 0;
        for (const char* contra : {"M_KsPk", "M_KbTz", "M_Jxjh"}) {
            Cnn.Execute(
                "insert into e_userqx (id, title, detail, contra, modname) values (?,?,'d',?,'排课管理')",
                {++item, QString::fromLatin1(contra), QString::fromLatin1(contra)});
            for (int u : {2, 3})
                Cnn.Execute("insert into e_userqxen (qxid, userid, enable) values (?,?,1)", {item, u});
        }
        Cnn.Execute("insert into sz_xn values ('{spring}', '2026-2027', '2', '2027春季', '2027-02-20', "
                    "'2027-07-10')");
        Cnn.Execute("insert into sz_xn values ('{autumn}', '2027-2028', '1', '2027秋季', '2027-09-01', "
                    "'2028-01-20')");
    }

    db::Connection other; // a second program on the file
    const std::map<QString, int> userIds{{"小李", 2}, {"小王", 3}};
    const std::map<QString, QString> modelIds{{"2027春季", "{spring}"}, {"2027秋季", "{autumn}"}};
};

// One recipe: the window opened on the record with the user's input in it,
// how the record goes meanwhile, the command, and what is looked at.
struct Recipe {
    const char* name;
    QString goneRecord, keptRecord; // the record deleted meanwhile, and one that stays
    std::function<void(const QString& record)> open;
    std::function<void(const QString& record)> deleteMeanwhile;
    std::function<void(bool gone)> command;
    std::function<QString(const QString& record)> goneName;
    std::function<QString(const QString& record)> stored; // what the file holds of the record
    std::function<QStringList()> listed;                  // what the window lists
    std::function<QStringList()> input;                   // the input kept; none: the input goes with it
    QString done;                                         // what the command says when it is done
};

} // namespace

TEST_F(Gone, ASaveOnARecordDeletedMeanwhileWritesNothingAndSaysSo) {
    frmSetUser* setUser = nullptr;
    frmYHGL* manager = nullptr;
    frmJhTx* editor = nullptr;

    // ---- 用户设置: the user's rights ticked by real clicks --------------------------------
    const auto openSetUser = [&](const QString& user) {
        setUser = &ui::Instance<frmSetUser>();
        gesture::Activate(setUser);
        setUser->TV->expandAll();
        gesture::ClickRow(setUser->TV, find(setUser->TV, user));
        ASSERT_EQ(setUser->lstinfo->Count(), 3);
        gesture::ClickCheckBox(setUser->lstinfo, setUser->lstinfo->Item(1)); // unticked
        ASSERT_FALSE(ui::ListView::Checked(setUser->lstinfo->Item(1)));
    };
    const auto grantsOf = [&](const QString& user) {
        const int id = userIds.at(user);
        return scalar("select count(*) from e_user where id = ?", {id}) + "/" +
               scalar("select group_concat(qxid || '=' || enable) from e_userqxen where userid = ?", {id});
    };
    const auto setUserListed = [&] { return shownTexts(setUser->TV) + shownTexts(setUser->lstinfo); };
    // the user deleted in 用户管理, opened from 用户设置 (Ctrl+U)
    const auto deleteInUserManager = [&](const QString& user) {
        ui::modaltest::QueueDriver("frmYHGL", [user](QWidget* w) {
            auto* m = static_cast<frmYHGL*>(w);
            m->TV->expandAll();
            m->TV->ClickNode(find(m->TV, user));
            ui::msgtest::QueueAnswer(ui::vbYes);
            m->NBtSc->click();
            EXPECT_EQ(ui::msgtest::LastText(), "删除用户成功!");
        });
        QTest::keyClick(setUser, Qt::Key_U, Qt::ControlModifier);
    };

    // ---- 用户管理: a user picked by real clicks, its name changed ---------------------------
    const auto openManager = [&](const QString& user) {
        manager = &ui::Instance<frmYHGL>();
        gesture::Activate(manager);
        gesture::ClickRow(manager->TV, manager->TV->topLevelItem(0)); // the module: its users listed
        gesture::ClickRow(manager->lstUserXI, find(manager->lstUserXI, user, 1));
        ASSERT_EQ(manager->txtYHXM->text(), user);
        typeOver(manager->txtYHXM, user + "二");
    };
    const auto userRow = [](const QString& user) {
        return scalar("select count(*) || name || qx || admin from e_user where id = ?",
                      {user == "小李" ? 2 : 3}) +
               scalar("select count(*) from e_user where name like ?", {user + "%"});
    };
    const auto managerInput = [&] {
        return QStringList{manager->txtYHBH->text(), manager->txtYHXM->text(),
                           manager->comGLQX->currentText(), manager->comYHQX->currentText()};
    };

    // ---- 填写计划: a model picked by a real click, its name changed -------------------------
    const auto openEditor = [&](const QString& model) {
        editor = &ui::Instance<frmJhTx>();
        gesture::Activate(editor);
        gesture::ClickRow(editor->lstinfo, find(editor->lstinfo, model, 2));
        ASSERT_EQ(editor->Pkname->text(), model);
        typeOver(editor->Pkname, model + "改");
    };
    const auto modelRow = [&](const QString& model) {
        const QString id = modelIds.at(model);
        return scalar("select count(*) || group_concat(学年 || 学期 || 排课名称 || 开学时间 || 放假时间) "
                      "from sz_xn where id = ?",
                      {id}) +
               scalar("select count(*) from sz_xn where 排课名称 like ?", {model + "%"});
    };
    const auto editorInput = [&] {
        return QStringList{editor->cmbXn->currentText(), editor->cmbXq->currentText(), editor->Pkname->text(),
                           editor->DTS->ShownText(), editor->DTE->ShownText()};
    };
    const auto modelName = [](const QString& model) {
        return model == "2027春季" ? QString("排课模型“2027春季”（2026-2027学年 第2学期）")
                                   : QString("排课模型“2027秋季”（2027-2028学年 第1学期）");
    };

    const auto userName = [](const QString& user) { return "用户“" + user + "”"; };
    // an older program deletes the user row only: its grant rows stay, and must stay
    const auto otherDeletesUser = [&](const QString& user) {
        other.Execute("delete from e_user where id = ?", {userIds.at(user)});
    };
    const auto otherDeletesModel = [&](const QString& model) {
        other.Execute("delete from sz_xn where id = ?", {modelIds.at(model)});
    };

    const Recipe recipes[] = {
        {"用户设置: Ctrl+S, the user deleted in its own 用户管理",
         "小李",
         "小王",
         openSetUser,
         deleteInUserManager,
         [&](bool) { QTest::keyClick(setUser, Qt::Key_S, Qt::ControlModifier); },
         userName,
         grantsOf,
         setUserListed,
         {},
         "保存完毕!"},
        {"用户设置: 清除权限 (Ctrl+Shift+Del), the user deleted by another program",
         "小李",
         "小王",
         openSetUser,
         otherDeletesUser,
         [&](bool) {
             ui::msgtest::QueueAnswer(ui::vbYes);
             QTest::keyClick(setUser, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
         },
         userName,
         grantsOf,
         setUserListed,
         {},
         "清除完毕，该用户已不能使用任何受权限控制的功能，请立即为该用户重新设置权限，或将其直接删除！"},
        {"用户管理: 修改信息, the user deleted by another program", "小李", "小王", openManager,
         otherDeletesUser, [&](bool) { QTest::mouseClick(manager->NBtXG, Qt::LeftButton); }, userName,
         userRow, [&] { return shownTexts(manager->lstUserXI); }, managerInput, "修改信息成功!"},
        {"用户管理: 删除用户, the user deleted by another program", "小李", "小王", openManager,
         otherDeletesUser,
         [&](bool gone) {
             if (!gone) ui::msgtest::QueueAnswer(ui::vbYes); // a user gone is said before the question
             QTest::mouseClick(manager->NBtSc, Qt::LeftButton);
         },
         userName, userRow, [&] { return shownTexts(manager->lstUserXI); }, managerInput, "删除用户成功!"},
        {"填写计划: 确定 on a model another program deleted", "2027春季", "2027秋季", openEditor,
         otherDeletesModel,
         [&](bool gone) {
             if (!gone) ui::msgtest::QueueAnswer(ui::vbYes); // a model gone is said before the question
             QTest::mouseClick(editor->NiceButton1, Qt::LeftButton);
         },
         modelName, modelRow, [&] { return shownTexts(editor->lstinfo); }, editorInput, "更新成功"},
        {"填写计划: 删除 of a model another program deleted",
         "2027春季",
         "2027秋季",
         openEditor,
         otherDeletesModel,
         [&](bool) {
             ui::msgtest::QueueAnswer(ui::vbYes);
             QTest::mouseClick(editor->NiceButton5, Qt::LeftButton);
         },
         modelName,
         modelRow,
         [&] { return shownTexts(editor->lstinfo); },
         {},
         ""},
    };
    for (const Recipe& r : recipes) {
        for (const bool gone : {true, false}) {
            const QString record = gone ? r.goneRecord : r.keptRecord;
            SCOPED_TRACE(std::string(r.name) + (gone ? ": gone" : ": still there"));
            reset();
            r.open(record);
            const QString before = r.stored(record);
            if (gone) r.deleteMeanwhile(record);
            const QString meanwhile = r.stored(record);
            const QStringList input = r.input ? r.input() : QStringList();
            ui::msgtest::Clear();
            r.command(gone);
            ASSERT_FALSE(ui::msgtest::Shown().empty());
            const ui::MsgRecord said = ui::msgtest::Shown().back();
            if (gone) {
                EXPECT_EQ(said.text, db::GoneText(r.goneName(record)));
                EXPECT_EQ(said.title, "警告");
                EXPECT_EQ(said.style, ui::vbExclamation);
                EXPECT_EQ(r.stored(record), meanwhile); // nothing written
                EXPECT_NE(meanwhile, before);
                for (const ui::MsgRecord& m : ui::msgtest::Shown())
                    EXPECT_FALSE(m.text.contains("成功") || m.text.contains("完毕")) << m.text.toStdString();
                const QStringList listed = r.listed();
                EXPECT_FALSE(listed.contains(record)) << listed.join(' ').toStdString();
                if (r.input) {
                    EXPECT_EQ(r.input(), input);
                }
            } else {
                if (!r.done.isEmpty()) {
                    EXPECT_EQ(said.text, r.done);
                }
                EXPECT_NE(r.stored(record), before); // written
            }
            EXPECT_EQ(ui::msgtest::PendingAnswers(), 0u);
            ui::UnloadAll();
        }
    }
}
