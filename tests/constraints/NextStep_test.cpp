// After a refusal, a search or a model load the restriction windows are ready
// for the user's next step:
// - a save refused because the row shown was deleted by another program keeps
//   the marks and lists the rows without it, none selected; a row picked then
//   (click, Ctrl+click, the keys) takes the marks without a question, and
//   确定 saves them onto it. A pick while rows are selected asks as before.
// - 排课设置's search box asks at most once in one search and joins the row
//   its text finds to the selection, as 定位 and 查找 add theirs.
// - what a model load shows is not the user's input: a model that becomes
//   current is loaded without a question about it.
#include "tests/constraints/ConstraintsFixture.h"
#include "tests/support/Gestures.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"
#include "db/Write.h"

#include <QPointer>
#include <QTest>
#include <functional>

namespace {

using namespace gesture;

// A restriction window with its list of rows listed, three rows of it (the
// first deleted by another program) and the table its restrictions go to.
struct ListCase {
    const char* name;
    std::function<ui::ListView*()> open;
    std::function<KjGrid*()> grid;
    std::function<QPushButton*()> ok;
    std::function<kit::ModelWindow*()> window;
    QString table, setting, key; // the rows' table, the restriction table and its column naming the row
    QStringList rows;            // A (deleted), B, C
    QString goneName;            // how the refusal names A
    int listed = 3;              // rows listed
};

class NextStep : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
        math = AddCourse("数学");
        english = AddCourse("英语");
        chinese = AddCourse("语文");
        li = AddTeacher("李娜");
        chen = AddTeacher("陈静");
        wang = AddTeacher("王芳");
        c1 = AddClass("高一1班");
        c12 = AddClass("高一12班");
        c2 = AddClass("高一2班");
        p1 = AddPlan(math, c1, li, 4);
        p2 = AddPlan(english, c1, chen, 4);
        p3 = AddPlan(english, c12, wang, 4);
        p4 = AddPlan(chinese, c2, li, 4);
    }
    void TearDown() override {
        closeAll();
        ConstraintsTest::TearDown();
    }

    frmSZ* sz(const char* command) {
        EXPECT_TRUE(RunCommand(command));
        sz_ = &ui::Instance<frmSZ>();
        return sz_;
    }
    frmJxjhSz* jx() {
        EXPECT_TRUE(RunCommand("M_Kcxd"));
        jx_ = &ui::Instance<frmJxjhSz>();
        return jx_;
    }
    // Closes the windows (whatever they hold goes with them) and forgets
    // the restrictions saved.
    void closeAll() {
        for (QWidget* w : {static_cast<QWidget*>(sz_), static_cast<QWidget*>(jx_)})
            if (w) {
                ui::msgtest::QueueAnswer(ui::vbYes);
                w->close();
            }
        ui::msgtest::Reset();
        Settle();
        for (const char* t : {"sz_kc", "sz_js", "sz_bj", "sz_jxjh"})
            Cnn.Execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
    static ui::TreeNode* node(ui::TreeView* t, const QString& text) {
        const auto found = t->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    static ui::ListItem* row(ui::ListView* l, const QString& id) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::TagText(l->Item(i)) == id) return l->Item(i);
        return nullptr;
    }
    static QStringList tags(const QList<ui::ListItem*>& items) {
        QStringList out;
        for (const ui::ListItem* it : items)
            out << ui::ListView::TagText(it);
        return out;
    }
    static QStringList selectedTags(ui::ListView* l) { return tags(l->SelectedItems()); }
    static QStringList sorted(QStringList l) {
        l.sort();
        return l;
    }

    // The restriction windows with their lists.
    std::vector<ListCase> listCases() {
        return {
            {"学科设置",
             [&] { return sz("M_Xk")->lstXk; },
             [&] { return sz_->kjXk; },
             [&] { return sz_->Cmdok; },
             [&] { return sz_.data(); },
             "info_kc",
             "sz_kc",
             "kc_id",
             {math, english, chinese},
             "学科“数学”"},
            {"教师设置",
             [&] {
                 frmSZ* f = sz("M_Jsxd");
                 ClickNode(f->TrvJs, node(f->TrvJs, "职务级别:教师"));
                 return f->LstJs;
             },
             [&] { return sz_->kjJs; },
             [&] { return sz_->Cmdok; },
             [&] { return sz_.data(); },
             "info_js",
             "sz_js",
             "js_id",
             {li, chen, wang},
             "教师“李娜”"},
            {"班级设置",
             [&] {
                 frmSZ* f = sz("M_BjSz");
                 ClickNode(f->TrvBj, node(f->TrvBj, "级别:高中"));
                 return f->LstBj;
             },
             [&] { return sz_->kjBj; },
             [&] { return sz_->Cmdok; },
             [&] { return sz_.data(); },
             "info_bj",
             "sz_bj",
             "bj_id",
             {c1, c12, c2},
             "班级“高一1班”"},
            {"排课设置",
             [&] {
                 frmJxjhSz* f = jx();
                 ClickNode(f->TrvKc, f->TrvKc->Root(0));
                 return f->lstKc;
             },
             [&] { return jx_->kj; },
             [&] { return jx_->Cmdok; },
             [&] { return jx_.data(); },
             "info_jxjh",
             "sz_jxjh",
             "jxjh_id",
             {p1, p2, p3},
             "教学计划“高一1班 数学 李娜”",
             4},
        };
    }

    QString math, english, chinese, li, chen, wang, c1, c12, c2, p1, p2, p3, p4;
    QPointer<frmSZ> sz_;
    QPointer<frmJxjhSz> jx_;
};

// How the user picks a row.
enum class Pick { Click, CtrlClick, Down };

TEST_F(NextStep, APickIntoTheEmptySelectionAfterARefusalKeepsTheMarksForTheRowPicked) {
    const std::vector<ListCase> cases = listCases();
    const struct {
        const char* name;
        Pick pick;
    } picks[] = {{"click", Pick::Click}, {"Ctrl+click", Pick::CtrlClick}, {"Down", Pick::Down}};
    for (const ListCase& c : cases)
        for (const auto& p : picks) {
            SCOPED_TRACE(std::string(c.name) + ", " + p.name);
            ui::ListView* l = c.open();
            ASSERT_EQ(l->Count(), c.listed);
            ClickRow(l, row(l, c.rows[0]));
            ClickBox(c.grid()->Box(2, 2)); // 星期二 第2节 forbidden
            const QString marks = c.grid()->Encode();
            ASSERT_EQ(marks, "2:2/");
            Delete(c.table, c.rows[0], true);
            ui::msgtest::Clear();
            Press(c.ok());
            ASSERT_EQ(Messages(), QStringList{db::GoneText(c.goneName)});
            // the rows without the one gone, none selected, the marks kept
            EXPECT_EQ(row(l, c.rows[0]), nullptr);
            EXPECT_EQ(l->Count(), c.listed - 1);
            EXPECT_TRUE(l->SelectedItems().isEmpty());
            EXPECT_EQ(c.grid()->Encode(), marks);
            EXPECT_TRUE(c.window()->Unsaved());

            ui::ListItem* picked = p.pick == Pick::Down ? l->Item(0) : row(l, c.rows[1]);
            ui::msgtest::Clear();
            switch (p.pick) {
            case Pick::Click:
                ClickRow(l, picked);
                break;
            case Pick::CtrlClick:
                ClickRow(l, picked, Qt::ControlModifier);
                break;
            case Pick::Down:
                QTest::keyClick(l, Qt::Key_Down);
                break;
            }
            EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
            EXPECT_EQ(selectedTags(l), tags({picked}));
            EXPECT_EQ(c.grid()->Encode(), marks); // kept for the row picked
            EXPECT_TRUE(c.window()->Unsaved());

            Press(c.ok());
            EXPECT_EQ(Messages(), QStringList{"操作成功"});
            const QString saved =
                QStringLiteral("select count(*) from %1 where %2=? and 不排课节=?").arg(c.setting, c.key);
            EXPECT_EQ(Count(saved, {ui::ListView::TagText(picked), marks}), 1);
            EXPECT_EQ(Count(QStringLiteral("select count(*) from %1").arg(c.setting)), 1);
            EXPECT_FALSE(c.window()->Unsaved());
            closeAll();
            Restore(c.table);
        }
}

// The controls: a pick that would show another row over marks not saved
// asks while rows are selected, after a refusal that left one selected as
// without any refusal; 否 keeps the selection and the marks, 确定 then saves
// them onto the rows selected.
TEST_F(NextStep, APickWhileRowsAreSelectedStillAsks) {
    for (const ListCase& c : listCases())
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", after a refusal" : ", no refusal"));
            ui::ListView* l = c.open();
            ASSERT_EQ(l->Count(), c.listed);
            // C, and A added to it (and shown), then A's marks
            ClickRow(l, row(l, c.rows[2]));
            ClickRow(l, row(l, c.rows[0]), Qt::ControlModifier);
            ClickBox(c.grid()->Box(2, 2));
            if (refused) {
                Delete(c.table, c.rows[0], true);
                ui::msgtest::Clear();
                Press(c.ok());
                ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
                EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
            }
            const QStringList before = selectedTags(l);
            EXPECT_EQ(sorted(before),
                      sorted(refused ? QStringList{c.rows[2]} : QStringList{c.rows[0], c.rows[2]}));
            ui::msgtest::Clear();
            ClickRow(l, row(l, c.rows[1])); // 否, the default
            EXPECT_EQ(Messages(), QStringList{ui::kReplaceInputQuestion});
            EXPECT_EQ(selectedTags(l), before);
            EXPECT_EQ(c.grid()->Encode(), "2:2/");
            ui::msgtest::Clear();
            Press(c.ok());
            EXPECT_EQ(Messages(), QStringList{"操作成功"});
            EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where 不排课节='2:2/'").arg(c.setting)),
                      before.size());
            EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where %2=?").arg(c.setting, c.key),
                            {c.rows[1]}),
                      0);
            closeAll();
            if (refused) Restore(c.table);
        }
}

// 排课设置's search box. Each case picks rows and marks a period (or not),
// maybe moves the current row, then types into the box key by key: how many
// questions come, which rows are then selected, and whether the marks stay.
TEST_F(NextStep, TheSearchBoxAsksAtMostOnceASearchAndJoinsTheRowItFinds) {
    struct Case {
        const char* name;
        const char* column;                          // the search column
        std::function<void(frmJxjhSz*)> before;      // the user's steps before typing
        std::function<void(frmJxjhSz*)> type;        // the typing (and what follows it)
        int answer;                                  // to the question, when one comes
        int questions;                               // how many come
        std::function<QStringList(frmJxjhSz*)> rows; // the rows selected afterwards
        bool marksKept;
    };
    const auto click = [&](frmJxjhSz* f, const QString& id) { ClickRow(f->lstKc, row(f->lstKc, id)); };
    const auto mark = [&](frmJxjhSz* f) { ClickBox(f->kj->Box(2, 2)); };
    const auto typing = [](const QString& text) { return [text](frmJxjhSz* f) { Type(f->txtFil, text); }; };
    const Case cases[] = {
        {"the row found joins the selection, no question", "课程名",
         [&](frmJxjhSz* f) {
             click(f, p1);
             mark(f);
         },
         typing("英语"), ui::msgtest::DefaultButton, 0,
         [&](frmJxjhSz* f) {
             return tags({row(f->lstKc, p1), row(f->lstKc, p2)});
         },
         true},
        {"a row found on the way leaves the selection again", "班级",
         [&](frmJxjhSz* f) {
             click(f, p4);
             mark(f);
         },
         typing("高一12"), ui::msgtest::DefaultButton, 0,
         [&](frmJxjhSz* f) {
             return tags({row(f->lstKc, p3), row(f->lstKc, p4)});
         },
         true},
        {"an emptied box takes its row back", "课程名",
         [&](frmJxjhSz* f) {
             click(f, p1);
             mark(f);
         },
         [](frmJxjhSz* f) {
             Type(f->txtFil, "英语");
             QTest::keyClick(f->txtFil, Qt::Key_Backspace);
             QTest::keyClick(f->txtFil, Qt::Key_Backspace);
         },
         ui::msgtest::DefaultButton, 0, [&](frmJxjhSz*) { return QStringList{p1}; }, true},
        {"leaving the box ends a search: the row found stays, the next search adds its own", "课程名",
         [&](frmJxjhSz* f) {
             click(f, p1);
             mark(f);
         },
         [](frmJxjhSz* f) {
             Activate(f);
             QTest::mouseClick(f->txtFil, Qt::LeftButton);
             Type(f->txtFil, "英语");
             QTest::keyClick(f->txtFil, Qt::Key_Tab);
             ASSERT_FALSE(f->txtFil->hasFocus());
             QTest::mouseClick(f->txtFil, Qt::LeftButton);
             QTest::keyClick(f->txtFil, Qt::Key_A, Qt::ControlModifier);
             Type(f->txtFil, "语文");
         },
         ui::msgtest::DefaultButton, 0,
         [&](frmJxjhSz* f) {
             return tags({row(f->lstKc, p1), row(f->lstKc, p2), row(f->lstKc, p4)});
         },
         true},
        // the current row moved on to the row the text finds, unselected: the
        // search would show it over the marks
        {"a search that would show another row asks once; 否 keeps the selection, the typing goes on",
         "课程名",
         [&](frmJxjhSz* f) {
             click(f, p1);
             mark(f);
             QTest::keyClick(f->lstKc, Qt::Key_Down, Qt::ControlModifier);
             ASSERT_EQ(f->lstKc->currentItem(), row(f->lstKc, p2));
         },
         typing("英语"), ui::vbNo, 1, [&](frmJxjhSz*) { return QStringList{p1}; }, true},
        {"the same answered 是: the row found is shown and joins, no second question", "课程名",
         [&](frmJxjhSz* f) {
             click(f, p1);
             mark(f);
             QTest::keyClick(f->lstKc, Qt::Key_Down, Qt::ControlModifier);
         },
         typing("英语"), ui::vbYes, 1,
         [&](frmJxjhSz* f) {
             return tags({row(f->lstKc, p1), row(f->lstKc, p2)});
         },
         false},
        // control: with no row selected the box selects nothing, as before
        {"no row selected: the box selects nothing", "课程名",
         [&](frmJxjhSz* f) {
             ClickRow(f->lstKc, f->lstKc->SelectedItem(), Qt::ControlModifier); // out
             ASSERT_TRUE(f->lstKc->SelectedItems().isEmpty());
             mark(f);
         },
         typing("英语"), ui::msgtest::DefaultButton, 0, [&](frmJxjhSz*) { return QStringList{}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmJxjhSz* f = jx();
        ClickNode(f->TrvKc, f->TrvKc->Root(0));
        ASSERT_EQ(f->lstKc->Count(), 4);
        // the rows in the order the cases rely on
        ASSERT_EQ(tags({f->lstKc->Item(0), f->lstKc->Item(1)}), (QStringList{p1, p2}));
        f->cmbFil->setCurrentIndex(f->cmbFil->findText(QString::fromUtf8(c.column)));
        c.before(f);
        const QString grid = f->kj->Encode();
        ui::msgtest::Clear();
        for (int i = 0; i < c.questions; ++i)
            ui::msgtest::QueueAnswer(c.answer);
        c.type(f);
        EXPECT_EQ(ui::msgtest::Shown().size(), static_cast<size_t>(c.questions));
        for (const ui::MsgRecord& m : ui::msgtest::Shown())
            EXPECT_EQ(m.text, ui::kReplaceInputQuestion);
        EXPECT_EQ(ui::msgtest::PendingAnswers(), 0u);
        EXPECT_EQ(sorted(selectedTags(f->lstKc)), sorted(c.rows(f)));
        EXPECT_EQ(f->kj->Encode() == grid && f->Unsaved() == !grid.isEmpty(), c.marksKept);
        closeAll();
    }
}

// A model load shows what is stored; nothing of it is the user's input. The
// course list of 学科设置 highlights its first course when the load fills
// it, over fields the load emptied (the priority box showed 1000): that
// highlight asks nothing. Control: the same window with a period marked asks
// whether to drop it, once, and loads the model on 是.
TEST_F(NextStep, AModelLoadIsNotTheUsersInput) {
    const QString other = AddModel("2027-2028", "2", "新课表");
    AddDay(1, 2, 0, 0, other);
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "with a period marked" : "nothing marked");
        Choose("2026-2027", "1", "主课表");
        frmSZ* f = sz("M_Xk");
        ClickRow(f->lstXk, row(f->lstXk, english));
        ASSERT_EQ(f->txtYsj->text(), "1000");
        if (marked) ClickBox(f->kjXk->Box(1, 1));
        ASSERT_EQ(f->Unsaved(), marked);
        Choose("2027-2028", "2", "新课表");
        ui::msgtest::Clear();
        if (marked) ui::msgtest::QueueAnswer(ui::vbYes);
        ASSERT_TRUE(RunCommand("M_Xk")); // brought forward by its command
        EXPECT_EQ(Messages(), marked ? QStringList{kit::kDiscardQuestion} : QStringList{});
        EXPECT_EQ(f->ShownModelId(), other);
        EXPECT_EQ(f->kjXk->Count(1), 2);
        // the first course shown, as stored
        EXPECT_EQ(selectedTags(f->lstXk), tags({f->lstXk->Item(0)}));
        EXPECT_EQ(f->txtYsj->text(), "1000");
        EXPECT_FALSE(f->Unsaved());
        closeAll();
    }
}

} // namespace
