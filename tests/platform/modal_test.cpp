// A modal window's own loop, as the program runs it: it ends only when the
// window is closed, whatever the window manager does to it meanwhile, and the
// windows it blocked take the user's clicks and keys again once it has.
#include "tests/support/CloseBox.h"
#include "tests/support/Gestures.h"
#include "tests/support/WindowManager.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The program's main window: a button and a box that count what reaches them.
struct MainWindow : QWidget {
    MainWindow() {
        setObjectName("frmMain");
        auto* l = new QVBoxLayout(this);
        l->addWidget(button = new QPushButton("系统", this));
        l->addWidget(edit = new QLineEdit(this));
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(400, 300);
        show();
        edit->setFocus();
    }
    QPushButton* button;
    QLineEdit* edit;
    int clicks = 0;
};

// A modal window with a field whose typing counts as input not yet saved.
struct Editor : QWidget {
    Editor() {
        setObjectName("frmTest");
        setWindowTitle("用户管理");
        auto* l = new QVBoxLayout(this);
        l->addWidget(name = new QLineEdit(this));
        CloseOnEscape(this, [this] { return !name->text().isEmpty(); });
        resize(300, 200);
    }
    QLineEdit* name;
};

// What reaches the main window through the window system.
bool MainTakesInput(MainWindow& m) {
    const int clicks = m.clicks;
    const QString text = m.edit->text();
    wm::Click(m.button);
    m.edit->setFocus();
    wm::Key(&m, Qt::Key_X, "x");
    return m.clicks == clicks + 1 && m.edit->text() == text + "x";
}

struct ModalCase {
    const char* name;
    // what the window manager and the user do while the window is shown
    std::function<void(MainWindow&, Editor&)> meanwhile;
};

void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalLoop : public ::testing::TestWithParam<ModalCase> {
  protected:
    void SetUp() override { msgtest::Clear(); }
};

TEST_P(ModalLoop, EndsOnlyWhenClosedAndThenFreesTheOtherWindows) {
    MainWindow main;
    Editor* ed = new Editor;
    QPointer<Editor> editor(ed);
    int turns = 0;
    modaltest::QueueLoopDriver(
        "frmTest", {[&](QWidget*) {
                        ++turns;
                        wm::Settle();
                        gesture::Type(editor->name, "小李");
                        EXPECT_FALSE(MainTakesInput(main)) << "a modal window blocks the main window";
                        GetParam().meanwhile(main, *editor);
                    },
                    // the loop goes on: the window is still there, with its input, the
                    // main window blocked
                    [&](QWidget*) {
                        ++turns;
                        EXPECT_TRUE(editor->isVisible());
                        EXPECT_FALSE(editor->isMinimized());
                        EXPECT_TRUE(IsShownModal(editor));
                        EXPECT_EQ(editor->name->text(), "小李");
                        EXPECT_FALSE(MainTakesInput(main))
                            << "the main window takes input while the modal window is shown";
                        EXPECT_TRUE(msgtest::Shown().empty()) << msgtest::LastText().toStdString();
                        // the close box asks; 否 keeps the window and its input
                        msgtest::QueueAnswer(vbNo);
                        EXPECT_FALSE(closebox::Click(editor));
                        EXPECT_EQ(msgtest::LastText(), kDiscardInputQuestion);
                    },
                    [&](QWidget*) {
                        ++turns;
                        EXPECT_TRUE(editor->isVisible());
                        EXPECT_EQ(editor->name->text(), "小李");
                        // 是 closes it, and the loop ends
                        msgtest::QueueAnswer(vbYes);
                        EXPECT_TRUE(closebox::Click(editor));
                    }});
    ShowModal(ed);
    EXPECT_EQ(turns, 3) << "the loop ended before the window was closed";
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(IsShownModal(editor));
    EXPECT_TRUE(Unload(editor));
    EXPECT_FALSE(editor);
    EXPECT_TRUE(MainTakesInput(main)) << "the main window takes no input after the modal window closed";
}

const ModalCase kCases[] = {
    {"nothing", [](MainWindow&, Editor&) {}},
    {"minimized", [](MainWindow&, Editor& e) { wm::Minimize(&e); }},
    {"minimized twice",
     [](MainWindow&, Editor& e) {
         wm::Minimize(&e);
         wm::Minimize(&e);
     }},
    {"main window minimized and restored",
     [](MainWindow& m, Editor&) {
         wm::Minimize(&m);
         wm::Restore(&m);
     }},
    // the desktop shown: every window minimized; the modal window comes back
    // with the first one restored
    {"every window minimized, main restored",
     [](MainWindow& m, Editor& e) {
         wm::Minimize(&m);
         wm::Minimize(&e);
         EXPECT_TRUE(e.isMinimized()) << "with no window it blocks on the screen, it stays minimized";
         wm::Restore(&m);
         EXPECT_FALSE(e.isMinimized());
     }},
    {"every window minimized, it restored",
     [](MainWindow& m, Editor& e) {
         wm::Minimize(&m);
         wm::Minimize(&e);
         wm::Restore(&e);
         wm::Restore(&m);
         EXPECT_FALSE(e.isMinimized());
     }},
    {"maximized, minimized",
     [](MainWindow&, Editor& e) {
         e.showMaximized();
         wm::Settle();
         wm::Minimize(&e);
         EXPECT_TRUE(e.isMaximized()) << "it comes back as it was";
     }},
    // activated away and back (Alt+Tab)
    {"another window activated",
     [](MainWindow& m, Editor& e) {
         m.activateWindow();
         wm::Settle();
         e.activateWindow();
         wm::Settle();
     }},
};

INSTANTIATE_TEST_SUITE_P(WindowManager, ModalLoop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModalCase>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The program's own ways of ending a modal window end its loop too: hidden
// (the splash), deleted, closed by a command; a window still shown that is
// unloaded is closed first, and asked.
TEST(ModalLoopEnds, ByTheProgram) {
    MainWindow main;
    const std::pair<const char*, std::function<void(QWidget*)>> ends[] = {
        {"hidden", [](QWidget* w) { w->hide(); }},
        {"closed", [](QWidget* w) { w->close(); }},
        {"deleted", [](QWidget* w) { delete w; }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        QPointer<Editor> editor(new Editor);
        modaltest::QueueLoopDriver("frmTest", {[&](QWidget* w) { end(w); }});
        ShowModal(editor);
        if (editor) {
            EXPECT_FALSE(editor->isVisible());
            delete editor;
        }
        EXPECT_TRUE(MainTakesInput(main));
    }

    // Unload of a window still shown runs its question; 否 keeps it
    msgtest::Clear();
    Editor shown;
    shown.show();
    shown.name->setText("小李");
    msgtest::QueueAnswer(vbNo);
    EXPECT_FALSE(Unload(&shown));
    EXPECT_EQ(msgtest::LastText(), kDiscardInputQuestion);
    EXPECT_TRUE(shown.isVisible());
}

// A standard modal dialog (a message box, a file dialog) shown over the
// main window comes back from a minimize in the same way.
TEST(ModalDialogs, AMinimizedMessageBoxComesBack) {
    MainWindow main;
    QMessageBox box(QMessageBox::Question, "敬告", kDiscardInputQuestion, QMessageBox::Yes | QMessageBox::No,
                    &main);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    wm::Settle();
    wm::Minimize(&box);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isMinimized());
    EXPECT_FALSE(MainTakesInput(main));
    box.hide();
    wm::Settle();
    EXPECT_TRUE(MainTakesInput(main));
}

} // namespace
