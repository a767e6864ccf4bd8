// Enter in every window: it presses a focused button, and in a form's last
// field the form's default button; the controls that use Enter keep it.
// Shortcuts show their keys in their tool tips.
#include "ui/DatePicker.h"
#include "ui/Keys.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "ui/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <vector>
#include <gtest/gtest.h>

namespace {

// A window with a form (name, kind, date, then 确定 and 取消) declared with 确定
// as its default button, and after it controls of every other kind: a
// search box outside the form, a note box, a tree, a list, a tool button.
struct Window : QWidget {
    Window() {
        auto* v = new QVBoxLayout(this);
        form = new QFrame(this);
        auto* f = new QVBoxLayout(form);
        name = new QLineEdit(form);
        kind = new QComboBox(form);
        kind->addItems({"初中", "高中"});
        date = new ui::DatePicker(form);
        date->setDate(QDate(2026, 9, 1));
        ok = new QPushButton("确定", form);
        cancel = new QPushButton("取消", form);
        for (QWidget* w : std::initializer_list<QWidget*>{name, kind, date, ok, cancel})
            f->addWidget(w);
        search = new QLineEdit(this);
        notes = new QPlainTextEdit(this);
        tree = new ui::TreeView(this);
        node = tree->AddNode(nullptr, "a", "apple");
        list = new ui::ListView(this);
        row = list->AddItem("banana");
        tool = new QToolButton(this);
        tool->setText("工具");
        tool->setFocusPolicy(Qt::StrongFocus);
        for (QWidget* w : std::initializer_list<QWidget*>{form, search, notes, tree, list, tool})
            v->addWidget(w);
        ui::SetDefaultButton(form, ok);

        count(ok, "确定");
        count(cancel, "取消");
        QObject::connect(tool, &QToolButton::clicked, [this] { pressed.push_back("工具"); });
        QObject::connect(tree, &ui::TreeView::NodeClick,
                         [this](ui::TreeNode*) { pressed.push_back("node"); });
        QObject::connect(list, &ui::ListView::ItemDblClick,
                         [this](ui::ListItem*) { pressed.push_back("row"); });
        resize(300, 500);
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    void count(QPushButton* b, const char* what) {
        QObject::connect(b, &QPushButton::clicked, [this, what] { pressed.push_back(what); });
    }
    QFrame* form;
    QLineEdit* name;
    QComboBox* kind;
    ui::DatePicker* date;
    QPushButton *ok, *cancel;
    QLineEdit* search;
    QPlainTextEdit* notes;
    ui::TreeView* tree;
    ui::TreeNode* node;
    ui::ListView* list;
    ui::ListItem* row;
    QToolButton* tool;
    std::vector<std::string> pressed; // what Enter pressed or raised, in order
};

void enter(QWidget* w, bool keypad = false) {
    w->setFocus(Qt::OtherFocusReason);
    if (keypad)
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

TEST(Enter, PressesAFocusedButtonAndTheDefaultButtonInAFormsLastField) {
    using Pressed = std::vector<std::string>;
    struct Case {
        const char* where;
        std::function<void(Window&)> press;
        Pressed pressed;
    } cases[] = {
        {"a focused button", [](Window& w) { enter(w.cancel); }, {"取消"}},
        {"a focused button, the keypad's Enter", [](Window& w) { enter(w.cancel, true); }, {"取消"}},
        {"the focused default button", [](Window& w) { enter(w.ok); }, {"确定"}},
        {"a focused tool button", [](Window& w) { enter(w.tool); }, {"工具"}},
        {"the form's last field", [](Window& w) { enter(w.date); }, {"确定"}},
        {"the form's last field, the keypad's Enter", [](Window& w) { enter(w.date, true); }, {"确定"}},
        {"a field with fields after it", [](Window& w) { enter(w.name); }, {}},
        {"a drop-down list with a field after it", [](Window& w) { enter(w.kind); }, {}},
        {"a field of no form", [](Window& w) { enter(w.search); }, {}},
        {"the last field, its default button off",
         [](Window& w) {
             w.ok->setEnabled(false);
             enter(w.date);
         },
         {}},
        {"the last field, the field before it gone",
         [](Window& w) {
             w.date->hide();
             enter(w.kind);
         },
         {"确定"}},
        {"a tree", [](Window& w) { enter(w.tree); }, {"node"}},
        {"a list", [](Window& w) { enter(w.list); }, {"row"}},
        {"a multi-line box", [](Window& w) { enter(w.notes); }, {}},
    };
    for (const Case& c : cases) {
        Window w;
        w.tree->setCurrentItem(w.node);
        w.list->SetSelectedItem(w.row);
        w.pressed.clear(); // the node shown by the program's highlight
        c.press(w);
        EXPECT_EQ(w.pressed, c.pressed) << c.where;
    }
    Window w;
    enter(w.notes);
    EXPECT_EQ(w.notes->toPlainText(), "\n"); // the multi-line box starts a new line
}

// The Enter that reads a typed date is the date box's: the date is taken and
// nothing is pressed; Enter on the date it then shows presses the default
// button. A date the box refuses is told and presses nothing either.
TEST(Enter, ADateBoxKeepsTheEnterThatReadsATypedDate) {
    ui::msgtest::Reset();
    Window w;
    w.date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.date, "2027/1/20");
    QTest::keyClick(w.date, Qt::Key_Return);
    EXPECT_EQ(w.date->date(), QDate(2027, 1, 20));
    EXPECT_TRUE(w.pressed.empty());
    QTest::keyClick(w.date, Qt::Key_Return);
    EXPECT_EQ(w.pressed, std::vector<std::string>{"确定"});

    QTest::keyClicks(w.date, "2027/2/30");
    QTest::keyClick(w.date, Qt::Key_Return);
    EXPECT_EQ(w.date->date(), QDate(2027, 1, 20));
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(w.pressed, std::vector<std::string>{"确定"});
    ui::msgtest::Reset();
}

TEST(Enter, AFormHasOneDefaultButtonAtATime) {
    Window w;
    EXPECT_EQ(ui::DefaultButton(w.form), w.ok);
    EXPECT_TRUE(w.ok->isDefault());
    EXPECT_EQ(ui::DefaultButton(&w), nullptr);
    ui::SetDefaultButton(w.form, w.cancel);
    EXPECT_EQ(ui::DefaultButton(w.form), w.cancel);
    EXPECT_FALSE(w.ok->isDefault());
    EXPECT_TRUE(w.cancel->isDefault());
    enter(w.date);
    EXPECT_EQ(w.pressed, std::vector<std::string>{"取消"});
}

TEST(Shortcuts, TheToolTipShowsTheKey) {
    QWidget w;
    QAction save("保存", &w);
    ui::SetShortcut(&save, QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(save.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(save.toolTip(), "保存 (Ctrl+S)");
    QAction clear("清除权限", &w);
    ui::SetShortcut(&clear, QKeySequence(Qt::Key_F5), "从库中清除");
    EXPECT_EQ(clear.toolTip(), "从库中清除 (F5)");
}
