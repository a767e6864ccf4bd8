// The platform controls under the keyboard and the mouse: Esc closes an open
// popup before it closes a window; every way of closing a window asks before
// it drops input not yet saved; a tree or list raises its click whenever the
// user highlights another entry (a key, a name typed, a click, a press dragged
// to another entry), once per move, and nothing for what code moves; a pick
// that would replace input not yet saved asks first.
#include "tests/support/CloseBox.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QProxyStyle>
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

// Input in parts (a grid's rows by their record): a part changed or added is
// input not saved, a part gone is none; a part marked alone counts as saved.
TEST(ShownInput, PartsByKey) {
    ui::ShownInput::State rows{{"{p1}", "张三/4"}, {"{p2}", "李四/2"}};
    ui::ShownInput shown([&] { return rows; });
    rows.remove("{p2}"); // deleted
    EXPECT_FALSE(shown.Changed());
    rows.insert("new:1", "/");
    EXPECT_TRUE(shown.Changed());
    EXPECT_TRUE(shown.Changed("new:1"));
    EXPECT_FALSE(shown.Changed("{p1}"));
    shown.Mark("new:1");
    EXPECT_FALSE(shown.Changed());
    rows["{p1}"] = "张三/5";
    EXPECT_TRUE(shown.Changed("{p1}"));
    EXPECT_FALSE(shown.Changed("new:1"));
    EXPECT_FALSE(shown.Changed("{gone}"));
}

namespace {

// A view shown as the active window, with the keys.
void showFocused(QWidget& w) {
    w.resize(200, 300);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.setFocus();
}

// A tree of three roots (the first with two children), shown and focused.
struct Tree {
    Tree() {
        a = t.AddNode(nullptr, "a", "apple");
        a1 = t.AddNode(a, "a1", "apricot");
        a2 = t.AddNode(a, "a2", "avocado");
        b = t.AddNode(nullptr, "b", "banana");
        c = t.AddNode(nullptr, "c", "cherry");
        showFocused(t);
    }
    ui::TreeView t;
    ui::TreeNode *a, *a1, *a2, *b, *c;
};

// The nodes a tree raised NodeClick for, or the rows a list raised ItemClick
// for, in order.
struct Clicks {
    explicit Clicks(ui::TreeView& t) {
        QObject::connect(&t, &ui::TreeView::NodeClick, &t, [this](ui::TreeNode* n) { nodes.push_back(n); });
    }
    explicit Clicks(ui::ListView& l) {
        QObject::connect(&l, &ui::ListView::ItemClick, &l, [this](ui::ListItem* it) { nodes.push_back(it); });
    }
    std::vector<QTreeWidgetItem*> nodes;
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
        {"the keypad's Enter on the current node", [](Tree& x) { x.t.ClickNode(x.b); },
         [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Enter, Qt::KeypadModifier); },
         [](Tree& x) { return x.b; }},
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

namespace {

// A press on one entry of a view, moved to another and released there.
void drag(QTreeWidget* v, QTreeWidgetItem* from, QTreeWidgetItem* to) {
    const QPoint a = v->visualItemRect(from).center(), b = v->visualItemRect(to).center();
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(v->viewport(), b);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, b);
}

void click(QTreeWidget* v, QTreeWidgetItem* it) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualItemRect(it).center());
}

// A list of four rows, shown and focused.
// The order of the sorted lists here: English texts by their letters.
const sys::TextOrder& Letters() {
    static const sys::TextOrder order{QCollator(QLocale(QLocale::English))};
    return order;
}

struct List {
    List() {
        l.AddColumn("名称");
        for (const char* name : {"apple", "banana", "cherry", "damson"})
            rows.push_back(l.AddItem(QString::fromLatin1(name)));
        showFocused(l);
    }
    ui::ListView l;
    std::vector<ui::ListItem*> rows;
};

} // namespace

// Pressed on one node, moved down and released on another: the node released
// on is clicked, once, and it is the one highlighted.
TEST(TreeMouse, APressDraggedToAnotherNodeClicksTheNodeReleasedOn) {
    Tree x;
    x.t.ClickNode(x.a);
    const Clicks clicks(x.t);
    const QPoint from = x.t.visualItemRect(x.a).center(), to = x.t.visualItemRect(x.c).center();
    QTest::mousePress(x.t.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(x.t.viewport(), x.t.visualItemRect(x.b).center());
    QTest::mouseMove(x.t.viewport(), to);
    EXPECT_TRUE(clicks.nodes.empty()); // nothing while the button is held down
    EXPECT_EQ(x.t.currentItem(), x.c); // the highlight follows the mouse
    QTest::mouseRelease(x.t.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(clicks.nodes, std::vector<ui::TreeNode*>{x.c});
    EXPECT_EQ(x.t.currentItem(), x.c);
    EXPECT_TRUE(x.c->isSelected());
    // a click on the node shown clicks it again, as a click does
    click(&x.t, x.c);
    EXPECT_EQ(clicks.nodes, (std::vector<ui::TreeNode*>{x.c, x.c}));
}

TEST(ListMouse, APressDraggedToAnotherRowClicksTheRowReleasedOn) {
    for (const bool several : {false, true}) {
        List x;
        x.l.SetMultiSelect(several);
        x.l.ClickItem(x.rows[0]);
        const Clicks clicks(x.l);
        drag(&x.l, x.rows[0], x.rows[2]);
        EXPECT_EQ(clicks.nodes, std::vector<QTreeWidgetItem*>{x.rows[2]}) << several;
        EXPECT_EQ(x.l.currentItem(), x.rows[2]) << several;
        EXPECT_EQ(x.l.SelectedItem(), x.rows[2]) << several;
    }
}

// A list's double click comes from a double click and from Enter on the
// current row (the main one or the keypad's), never from a single click, even
// on a desktop whose style activates a row at one click.
TEST(ListKeys, EnterAndADoubleClickAreTheDoubleClickAndOneClickIsNot) {
    struct OneClick : QProxyStyle {
        int styleHint(StyleHint hint, const QStyleOption* o, const QWidget* w,
                      QStyleHintReturn* r) const override {
            if (hint == SH_ItemView_ActivateItemOnSingleClick) return 1;
            return QProxyStyle::styleHint(hint, o, w, r);
        }
    };
    for (const bool oneClickStyle : {false, true}) {
        SCOPED_TRACE(oneClickStyle ? "a style that activates at one click" : "the usual style");
        List x;
        OneClick style;
        if (oneClickStyle) x.l.setStyle(&style);
        std::vector<ui::ListItem*> doubles;
        QObject::connect(&x.l, &ui::ListView::ItemDblClick, [&](ui::ListItem* it) { doubles.push_back(it); });
        click(&x.l, x.rows[1]);
        EXPECT_TRUE(doubles.empty());
        // a double click as the desktop sends it: a click, then the second press
        const QPoint at = x.l.visualItemRect(x.rows[2]).center();
        QTest::mouseClick(x.l.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(x.l.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(doubles.size(), 1u);
        QTest::keyClick(&x.l, Qt::Key_Return);
        EXPECT_EQ(doubles.size(), 2u);
        QTest::keyClick(&x.l, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(doubles, (std::vector<ui::ListItem*>{x.rows[2], x.rows[2], x.rows[2]}));
        x.l.setStyle(nullptr);
    }
}

// What code moves is the program's own: no click, and the next move of the
// user's clicks the entry it moves to.
// What code highlights is shown: the click comes once for each other entry
// it leaves highlighted, whether one call or several steps moved it; a move
// that leaves nothing highlighted, or the entry shown, raises nothing.
TEST(TreeKeys, WhatCodeHighlightsIsShown) {
    Tree x;
    const Clicks clicks(x.t);
    x.t.setCurrentItem(x.b);
    x.t.ExpandNode(x.a);
    x.t.SetCurrentNode(x.a2);
    x.t.SetCurrentNode(x.a2);
    x.t.RemoveNode(x.a2); // nothing highlighted is left
    x.t.clearSelection();
    x.t.SetCurrentNode(x.c);
    EXPECT_EQ(clicks.nodes, (std::vector<QTreeWidgetItem*>{x.b, x.a2, x.c}));
    QTest::keyClick(&x.t, Qt::Key_Up);
    EXPECT_EQ(clicks.nodes.back(), x.b);
}

TEST(ListKeys, WhatCodeHighlightsIsShown) {
    List x;
    const Clicks clicks(x.l);
    x.l.SelectFirst();
    x.l.SelectFirst();
    x.l.SetSelectedItem(x.rows[3]);
    x.l.RemoveItem(x.rows[3]); // nothing highlighted is left
    x.l.setCurrentItem(x.rows[1]);
    EXPECT_EQ(clicks.nodes, (std::vector<QTreeWidgetItem*>{x.rows[0], x.rows[3], x.rows[1]}));
    QTest::keyClick(&x.l, Qt::Key_Down);
    EXPECT_EQ(clicks.nodes.back(), x.rows[2]);
    // a sort keeps the row shown, and the keys go on from it
    x.l.SetSortable(Letters());
    x.l.Sort(0, Qt::DescendingOrder);
    EXPECT_EQ(clicks.nodes.size(), 4u);
    QTest::keyClick(&x.l, Qt::Key_Down); // cherry, banana, apple: down from cherry
    EXPECT_EQ(clicks.nodes.back(), x.rows[1]);
    // a refill, in the list's sort, shows its first row, and the keys go on from it
    x.l.ClearItems();
    for (const char* name : {"elder", "fig"})
        x.l.AddItem(QString::fromLatin1(name));
    x.l.SelectFirst();
    ASSERT_EQ(clicks.nodes.size(), 6u);
    EXPECT_EQ(ui::ListView::Text(clicks.nodes.back()), "fig");
    QTest::keyClick(&x.l, Qt::Key_Down);
    ASSERT_EQ(clicks.nodes.size(), 7u);
    EXPECT_EQ(ui::ListView::Text(clicks.nodes.back()), "elder");
}

// A pick that would replace input not yet saved asks first, however the
// highlight moved: 否 (the default) puts the highlight back on the node shown
// and clicks nothing; 是 clicks the node picked.
TEST(Picks, ReplacingUnsavedInputAsksFirst) {
    struct Way {
        const char* name;
        std::function<void(Tree&)> pick;
        std::function<ui::TreeNode*(Tree&)> picked;
    } ways[] = {
        {"Down", [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Down); }, [](Tree& x) { return x.b; }},
        {"End", [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_End); }, [](Tree& x) { return x.c; }},
        {"a name typed", [](Tree& x) { QTest::keyClicks(&x.t, "c"); }, [](Tree& x) { return x.c; }},
        {"a click", [](Tree& x) { click(&x.t, x.b); }, [](Tree& x) { return x.b; }},
        {"a press dragged", [](Tree& x) { drag(&x.t, x.a, x.c); }, [](Tree& x) { return x.c; }},
        {"a click on the node shown", [](Tree& x) { click(&x.t, x.a); }, [](Tree& x) { return x.a; }},
        {"Enter", [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Return); }, [](Tree& x) { return x.a; }},
        {"the keypad's Enter", [](Tree& x) { QTest::keyClick(&x.t, Qt::Key_Enter, Qt::KeypadModifier); },
         [](Tree& x) { return x.a; }},
        {"ClickNode", [](Tree& x) { x.t.ClickNode(x.b); }, [](Tree& x) { return x.b; }},
    };
    for (const Way& w : ways) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (yes ? ", 是" : ", 否"));
            ui::msgtest::Reset();
            Tree x;
            x.t.ClickNode(x.a); // shows a
            bool unsaved = true;
            x.t.SetPickReplacesInput([&] { return unsaved; });
            const Clicks clicks(x.t);
            ui::msgtest::QueueAnswer(yes ? ui::vbYes : ui::msgtest::DefaultButton);
            w.pick(x);
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            const ui::MsgRecord asked = ui::msgtest::Shown().front();
            EXPECT_EQ(asked.text, ui::kReplaceInputQuestion);
            EXPECT_EQ(asked.title, "敬告");
            EXPECT_EQ(asked.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            ui::TreeNode* at = yes ? w.picked(x) : x.a;
            EXPECT_EQ(clicks.nodes, yes ? std::vector<ui::TreeNode*>{at} : std::vector<ui::TreeNode*>{});
            EXPECT_EQ(x.t.currentItem(), at);
            EXPECT_EQ(x.t.selectedItems(), QList<QTreeWidgetItem*>{at});
            // nothing unsaved: the next pick clicks without asking
            unsaved = false;
            QTest::keyClick(&x.t, at == x.c ? Qt::Key_Up : Qt::Key_Down);
            EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(clicks.nodes.size(), yes ? 2u : 1u);
        }
    }
}

// The same rule in a list where several rows can be selected: 否 puts back
// every row that was selected.
TEST(Picks, ListKeepsItsRowsOnNo) {
    List x;
    x.l.SetMultiSelect(true);
    x.l.ClickItem(x.rows[1]);
    x.rows[3]->setSelected(true); // two rows chosen
    x.l.SetPickReplacesInput([] { return true; });
    const Clicks clicks(x.l);
    for (const auto& pick : std::vector<std::function<void()>>{[&] { QTest::keyClick(&x.l, Qt::Key_Up); },
                                                               [&] { click(&x.l, x.rows[2]); },
                                                               [&] { drag(&x.l, x.rows[2], x.rows[0]); }}) {
        pick(); // 否, the default
        EXPECT_TRUE(clicks.nodes.empty());
        EXPECT_EQ(x.l.currentItem(), x.rows[1]);
        EXPECT_EQ(x.l.SelectedItems(), (QList<ui::ListItem*>{x.rows[1], x.rows[3]}));
    }
    EXPECT_EQ(ui::msgtest::Shown().size(), 3u);
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::keyClick(&x.l, Qt::Key_Down);
    EXPECT_EQ(clicks.nodes, std::vector<QTreeWidgetItem*>{x.rows[2]});
    ui::msgtest::Reset();
}

// 否 puts back exactly the selection the user left: a row the user took out
// of it (Ctrl and a click) stays out, a row added stays in.
TEST(Picks, NoPutsBackTheSelectionAsTheUserLeftIt) {
    List x;
    x.l.SetMultiSelect(true);
    const Clicks clicks(x.l);
    click(&x.l, x.rows[0]);
    QTest::mouseClick(x.l.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      x.l.visualItemRect(x.rows[1]).center());
    ASSERT_EQ(clicks.nodes, (std::vector<QTreeWidgetItem*>{x.rows[0], x.rows[1]}));
    x.l.SetPickReplacesInput([] { return true; });
    // took out: the row shown stays shown, nothing asks
    QTest::mouseClick(x.l.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      x.l.visualItemRect(x.rows[0]).center());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(x.l.SelectedItems(), QList<ui::ListItem*>{x.rows[1]});
    QTest::keyClick(&x.l, Qt::Key_End); // another row: asks, 否
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(x.l.SelectedItems(), QList<ui::ListItem*>{x.rows[1]});
    EXPECT_EQ(x.l.currentItem(), x.rows[0]);
    // rows added by Shift and a click: 否 takes them out again
    QTest::mouseClick(x.l.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      x.l.visualItemRect(x.rows[3]).center());
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(x.l.SelectedItems(), QList<ui::ListItem*>{x.rows[1]});
    EXPECT_EQ(clicks.nodes.size(), 2u);
    ui::msgtest::Reset();
}

// Rows the program adds to a selection one by one are one move: one question
// at most, when it is done, and 否 puts back the selection before it.
TEST(Picks, RowsAddedToASelectionAreOneMove) {
    List x;
    x.l.SetMultiSelect(true);
    x.l.ClickItem(x.rows[1]);
    x.l.SetPickReplacesInput([] { return true; });
    // rows added beside the row shown show nothing and ask nothing
    x.l.SelectMore({x.rows[3]});
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    x.rows[3]->setSelected(false);
    // the keys move the current row on without selecting it
    QTest::keyClick(&x.l, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(x.l.currentItem(), x.rows[2]);
    const Clicks clicks(x.l);
    x.l.SelectMore({x.rows[0], x.rows[2], x.rows[3]}); // the current row among them: 否
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(clicks.nodes.empty());
    EXPECT_EQ(x.l.SelectedItems(), QList<ui::ListItem*>{x.rows[1]});
    EXPECT_EQ(x.l.currentItem(), x.rows[2]);
    ui::msgtest::QueueAnswer(ui::vbYes);
    x.l.SelectMore({x.rows[0], x.rows[2], x.rows[3]});
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(clicks.nodes, std::vector<QTreeWidgetItem*>{x.rows[2]});
    EXPECT_EQ(x.l.SelectedItems().size(), 4);
    ui::msgtest::Reset();
}

// A list filled anew finds the user's place again: the row shown, still
// there, stays shown without a click or a question; a row gone is left out.
TEST(Picks, ARelistKeepsTheRowShown) {
    List x;
    x.l.SetMultiSelect(true);
    x.l.ClickItem(x.rows[1]);
    x.rows[3]->setSelected(true);
    x.l.SetPickReplacesInput([] { return true; });
    const Clicks clicks(x.l);
    const auto fill = [&x](const QStringList& names) {
        return [&x, names] {
            x.l.ClearItems();
            for (const QString& n : names)
                x.l.AddItem(n);
            x.l.SelectFirst(); // as a fill does
        };
    };
    x.l.Relist(fill({"apple", "banana", "damson"})); // cherry gone
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_TRUE(clicks.nodes.empty());
    ASSERT_EQ(x.l.Count(), 3);
    EXPECT_EQ(ui::ListView::Text(x.l.currentItem()), "banana");
    EXPECT_EQ(x.l.SelectedItems(), (QList<ui::ListItem*>{x.l.Item(1), x.l.Item(2)}));
    // the row shown gone: nothing shows in its place, nothing asks
    x.l.Relist(fill({"apple", "damson"}));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_TRUE(clicks.nodes.empty());
    EXPECT_EQ(x.l.SelectedItems(), QList<ui::ListItem*>{x.l.Item(1)});
    EXPECT_EQ(x.l.currentItem(), nullptr);
}

// A real click on a heading raises the list's column click, with the column.
TEST(ListMouse, AHeadingClickIsTheColumnClick) {
    ui::ListView l;
    l.AddColumn("名称", 80);
    l.AddColumn("数量", 80);
    l.AddItem("apple");
    showFocused(l);
    std::vector<int> columns;
    QObject::connect(&l, &ui::ListView::ColumnClick, &l, [&](int c) { columns.push_back(c); });
    QHeaderView* h = l.header();
    for (const int c : {1, 0, 1})
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    EXPECT_EQ(columns, (std::vector<int>{1, 0, 1}));
    // a sort keeps the widths the fill gave, so that a second click on the
    // same spot finds the same heading
    l.SetSortable(Letters());
    l.AddItem("a much longer name than any heading");
    QApplication::processEvents(); // the fill's fitting
    const int wide = h->sectionSize(0);
    l.Sort(0, Qt::DescendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), wide);
}

// Every way out of a window that holds input not yet saved asks, through
// the one place the window registered: its 关闭 button, Esc, the close box,
// and the program's way out. 否 keeps the window and its input.
TEST(Closing, EveryWayOutAsksFirst) {
    struct Way {
        const char* name;
        std::function<bool(EscWindow&)> close; // true: the window may go
        bool quits = false;                    // the program ends: the question says so
    } ways[] = {
        {"关闭 (close())", [](EscWindow& w) { return w.close(); }},
        {"Esc",
         [](EscWindow& w) {
             esc(w.edit);
             return !w.isVisible();
         }},
        {"the close box", [](EscWindow& w) { return closebox::Click(&w); }},
        {"the program's way out", [](EscWindow&) { return ui::AskBeforeQuitting(); }, true},
    };
    for (const Way& way : ways) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (yes ? ", 是" : ", 否"));
            ui::msgtest::Reset();
            bool unsaved = true;
            EscWindow w;
            ui::CloseOnEscape(&w, [&] { return unsaved; });
            w.setWindowTitle("教师设置");
            w.showActive();
            w.edit->setText("张三");
            ui::msgtest::QueueAnswer(yes ? ui::vbYes : ui::msgtest::DefaultButton);
            EXPECT_EQ(way.close(w), yes);
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown().front().text,
                      way.quits ? ui::QuitInputQuestion("教师设置") : ui::kDiscardInputQuestion);
            EXPECT_EQ(ui::msgtest::Shown().front().style,
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            if (!yes) {
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(w.edit->text(), "张三");
            }
            // nothing unsaved: it goes without a question
            unsaved = false;
            w.showActive();
            EXPECT_TRUE(way.close(w));
            EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
        }
    }
}

// The program's way out asks window by window and stops at the first 否,
// closing none of them.
TEST(Closing, TheWayOutStopsAtTheFirstNo) {
    ui::msgtest::Reset();
    EscWindow first, second, saved;
    ui::AskBeforeClosing(&first, [] { return true; });
    ui::AskBeforeClosing(&second, [] { return true; });
    ui::AskBeforeClosing(&saved, [] { return false; });
    for (EscWindow* w : {&first, &second, &saved})
        w->showActive();
    ui::msgtest::QueueAnswer(ui::vbYes);
    ui::msgtest::QueueAnswer(ui::vbNo);
    EXPECT_FALSE(ui::AskBeforeQuitting());
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    for (EscWindow* w : {&first, &second, &saved})
        EXPECT_TRUE(w->isVisible());
    // answered 是 for each: the way out goes on
    ui::msgtest::QueueAnswer(ui::vbYes);
    ui::msgtest::QueueAnswer(ui::vbYes);
    EXPECT_TRUE(ui::AskBeforeQuitting());
    EXPECT_EQ(ui::msgtest::Shown().size(), 4u);
    ui::msgtest::Reset();
}

// A question whose 是 loses something defaults to 否, and the test hook can
// answer a box by its default button among other answers.
TEST(Questions, ALossDefaultsToNo) {
    ui::msgtest::Reset();
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
    ui::msgtest::QueueAnswer(ui::vbYes);
    EXPECT_FALSE(ui::AskBeforeLoss("删除？", ui::vbExclamation, "敬告"));
    EXPECT_TRUE(ui::AskBeforeLoss("删除？"));
    ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(ui::msgtest::Shown()[1].style, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(ui::msgtest::Shown()[1].title, ui::AppTitle);
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
    EXPECT_EQ(ui::MsgBox("继续？", ui::vbYesNoCancel | ui::vbDefaultButton3), ui::vbCancel);
    ui::msgtest::Reset();
}
