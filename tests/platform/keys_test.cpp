// The platform controls under the keyboard: Esc closes an open popup before
// it closes a window, and asks before it drops input not yet saved; a tree
// raises its node click when the keyboard moves to another node, once per
// move, as a mouse click does.
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// A window that Esc closes, with a control of each kind that opens a popup.
struct EscWindow : QWidget {
    EscWindow() {
        auto* v = new QVBoxLayout(this);
        combo = new QComboBox(this);
        combo->addItems({"初中", "高中"});
        edit = new QLineEdit(this);
        edit->setCompleter(new QCompleter(QStringList{"张三", "张四"}, edit));
        date = new QDateEdit(this);
        date->setCalendarPopup(true);
        menu = new QMenu(this);
        menu->addAction("复制");
        tree = new ui::TreeView(this);
        tree->AddNode(nullptr, "a", "apple");
        list = new ui::ListView(this);
        list->AddItem("banana");
        button = new QPushButton("确定", this);
        for (QWidget* w : std::initializer_list<QWidget*>{combo, edit, date, tree, list, button})
            v->addWidget(w);
        resize(300, 200);
    }
    void showActive() {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    QComboBox* combo;
    QLineEdit* edit;
    QDateEdit* date;
    QMenu* menu;
    ui::TreeView* tree;
    ui::ListView* list;
    QPushButton* button;
};

void esc(QWidget* to) {
    QTest::keyClick(to, Qt::Key_Escape);
}

} // namespace

TEST(Escape, ClosesAnOpenPopupAndLeavesTheWindowOpen) {
    struct Case {
        const char* popup;
        std::function<void(EscWindow&)> open;
    } cases[] = {
        {"drop-down list", [](EscWindow& w) { w.combo->showPopup(); }},
        {"completer",
         [](EscWindow& w) {
             w.edit->setFocus();
             w.edit->completer()->setCompletionPrefix("张");
             w.edit->completer()->complete();
         }},
        {"menu", [](EscWindow& w) { w.menu->popup(w.mapToGlobal(QPoint(10, 10))); }},
        {"calendar",
         [](EscWindow& w) {
             w.date->setFocus();
             // the arrow at the box's right end
             QTest::mousePress(w.date, Qt::LeftButton, {}, QPoint(w.date->width() - 4, w.date->height() / 2));
         }},
    };
    for (const Case& c : cases) {
        EscWindow w;
        ui::CloseOnEscape(&w);
        w.showActive();
        c.open(w);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << c.popup;
        esc(popup);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.popup;
        EXPECT_FALSE(popup->isVisible()) << c.popup;
        EXPECT_TRUE(w.isVisible()) << c.popup;
        // with the popup gone, the next Esc closes the window
        esc(&w);
        EXPECT_FALSE(w.isVisible()) << c.popup;
    }
}

// Esc pressed in any control of the window that has no use for it closes
// the window.
TEST(Escape, PressedInAnyControlClosesTheWindow) {
    const std::vector<std::pair<const char*, std::function<QWidget*(EscWindow&)>>> cases = {
        {"drop-down list", [](EscWindow& w) { return w.combo; }},
        {"text box", [](EscWindow& w) { return w.edit; }},
        {"date box", [](EscWindow& w) { return w.date; }},
        {"tree", [](EscWindow& w) { return w.tree; }},
        {"list", [](EscWindow& w) { return w.list; }},
        {"button", [](EscWindow& w) { return w.button; }},
    };
    for (const auto& [name, control] : cases) {
        EscWindow w;
        ui::CloseOnEscape(&w);
        w.showActive();
        QWidget* c = control(w);
        c->setFocus();
        esc(c);
        EXPECT_FALSE(w.isVisible()) << name;
    }
}

TEST(Escape, AsksBeforeDroppingUnsavedInput) {
    ui::msgtest::Reset();
    bool unsaved = true;
    EscWindow w;
    ui::CloseOnEscape(&w, [&] { return unsaved; });
    w.showActive();
    w.edit->setText("张三");

    esc(&w); // 否, the default
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    const ui::MsgRecord asked = ui::msgtest::Shown().back();
    EXPECT_EQ(asked.text, ui::kDiscardInputQuestion);
    EXPECT_EQ(asked.title, "敬告");
    EXPECT_EQ(asked.style & 7, ui::vbYesNo);
    EXPECT_TRUE(asked.style & ui::vbDefaultButton2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.edit->text(), "张三");

    ui::msgtest::QueueAnswer(ui::vbYes);
    esc(&w);
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_FALSE(w.isVisible());

    // nothing unsaved: Esc closes at once
    unsaved = false;
    w.showActive();
    esc(&w);
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_FALSE(w.isVisible());
}

TEST(ShownInput, ChangedSinceLastMarked) {
    QLineEdit box;
    ui::ShownInput shown([&] { return QStringList{box.text()}; });
    EXPECT_FALSE(shown.Changed()); // marked when made
    box.setText("数学");
    EXPECT_TRUE(shown.Changed());
    shown.Mark();
    EXPECT_FALSE(shown.Changed());
    box.setText("语文");
    box.setText("数学"); // typed back: nothing changed
    EXPECT_FALSE(shown.Changed());
}

namespace {

// A tree of three roots (the first with two children), shown and focused.
struct Tree {
    Tree() {
        a = t.AddNode(nullptr, "a", "apple");
        a1 = t.AddNode(a, "a1", "apricot");
        a2 = t.AddNode(a, "a2", "avocado");
        b = t.AddNode(nullptr, "b", "banana");
        c = t.AddNode(nullptr, "c", "cherry");
        t.resize(200, 300);
        t.show();
        t.activateWindow();
        QApplication::setActiveWindow(&t);
        t.setFocus();
    }
    ui::TreeView t;
    ui::TreeNode *a, *a1, *a2, *b, *c;
};

// The nodes a tree raised NodeClick for, in order.
struct Clicks {
    explicit Clicks(ui::TreeView& t) {
        QObject::connect(&t, &ui::TreeView::NodeClick, &t, [this](ui::TreeNode* n) { nodes.push_back(n); });
    }
    std::vector<ui::TreeNode*> nodes;
};

} // namespace

TEST(TreeKeys, TheKeyboardClicksEachNodeItMovesTo) {
    struct Case {
        const char* keys;
        std::function<void(Tree&)> from; // the node clicked first (and expanded)
        std::function<void(Tree&)> press;
        std::function<ui::TreeNode*(Tree&)> to; // the node clicked by the keys, none
    } cases[] = {
        {"Down", [](Tree& x) { x.t.ClickNode(x.a); }, [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Down); },
         [](Tree& x) { return x.b; }},
        {"Up", [](Tree& x) { x.t.ClickNode(x.c); }, [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Up); },
         [](Tree& x) { return x.b; }},
        {"End", [](Tree& x) { x.t.ClickNode(x.a); }, [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_End); },
         [](Tree& x) { return x.c; }},
        {"Home", [](Tree& x) { x.t.ClickNode(x.c); }, [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Home); },
         [](Tree& x) { return x.a; }},
        {"PageDown", [](Tree& x) { x.t.ClickNode(x.a); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_PageDown); }, [](Tree& x) { return x.c; }},
        {"PageUp", [](Tree& x) { x.t.ClickNode(x.c); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_PageUp); }, [](Tree& x) { return x.a; }},
        {"Down into an open node",
         [](Tree& x) {
             x.t.ExpandNode(x.a);
             x.t.ClickNode(x.a);
         },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Down); }, [](Tree& x) { return x.a1; }},
        {"Left to the parent",
         [](Tree& x) {
             x.t.ExpandNode(x.a);
             x.t.ClickNode(x.a2);
         },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Left); }, [](Tree& x) { return x.a; }},
        {"a name typed", [](Tree& x) { x.t.ClickNode(x.a); }, [](Tree& x) { QTest::keyClicks(&x.t, "ch"); },
         [](Tree& x) { return x.c; }},
        {"a name typed through the input method", [](Tree& x) { x.t.ClickNode(x.a); },
         [](Tree& x) {
             QInputMethodEvent e;
             e.setCommitString("ba");
             QApplication::sendEvent(&x.t, &e);
         },
         [](Tree& x) { return x.b; }},
        {"Enter on the current node", [](Tree& x) { x.t.ClickNode(x.b); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Return); }, [](Tree& x) { return x.b; }},
        {"Right opens and stays", [](Tree& x) { x.t.ClickNode(x.a); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Right); }, [](Tree&) { return nullptr; }},
        {"Down on the last node", [](Tree& x) { x.t.ClickNode(x.c); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Down); }, [](Tree&) { return nullptr; }},
    };
    for (const Case& c : cases) {
        Tree x;
        c.from(x);
        const Clicks clicks(x.t);
        c.press(x);
        ui::TreeNode* to = c.to(x);
        if (!to) {
            EXPECT_TRUE(clicks.nodes.empty()) << c.keys;
            continue;
        }
        EXPECT_EQ(clicks.nodes, std::vector<ui::TreeNode*>{to}) << c.keys; // once per move
        EXPECT_EQ(x.t.currentItem(), to) << c.keys;
        EXPECT_TRUE(to->isSelected()) << c.keys; // what is shown is what is highlighted
    }
}

TEST(TreeKeys, AMouseClickRaisesNodeClickOnce) {
    Tree x;
    const Clicks clicks(x.t);
    QTest::mouseClick(x.t.viewport(), Qt::LeftButton, {}, x.t.visualItemRect(x.b).center());
    EXPECT_EQ(clicks.nodes, std::vector<ui::TreeNode*>{x.b});
    x.t.ClickNode(x.c);
    EXPECT_EQ(clicks.nodes, (std::vector<ui::TreeNode*>{x.b, x.c}));
}
