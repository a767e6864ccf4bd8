// The adjustment control under the user's keys and mouse as the window
// system hands them on: the combo boxes picked by keys and from their
// drop-down list with the mouse; a right click, a drag and a click sent to
// the host window, which Qt routes to the cells (a drag's moves and its
// release reach the cell where the button went down).
#include "tests/adjustctl/AdjustFixture.h"
#include "tests/support/Gestures.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QWindow>

using namespace adjtest;

namespace {

class GestureTest : public ControlTest {
  protected:
    QComboBox* Combo(const char* name) const { return Child<QComboBox>(QString::fromLatin1(name)); }
    void Focus(QWidget* w) {
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        w->setFocus(Qt::OtherFocusReason);
    }
    void Key(QWidget* w, Qt::Key k) {
        Focus(w);
        QTest::keyClick(w, k);
    }
    // A pick from the drop-down list with the mouse: a click on the box opens
    // the list; the pointer moves onto the item (the list follows it) and a
    // click there takes it. The list's own events go to its window, as the
    // window system sends them to a drop-down list that holds the mouse.
    void MousePick(QComboBox* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* v = box->view();
        ASSERT_TRUE(v->isVisible());
        QWidget* popup = v->window();
        ASSERT_NE(popup->windowHandle(), nullptr);
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        // the item's row, in the middle of the list's width (an item may be
        // laid out wider than a narrow list shows)
        const QRect r = v->visualRect(box->model()->index(row, box->modelColumn()));
        const int w = v->viewport()->width();
        const QPoint at = v->viewport()->mapTo(popup, QPoint(w / 2, r.center().y()));
        QTest::mouseMove(popup->windowHandle(), QPoint(popup->width() - 2, popup->height() - 2));
        QTest::mouseMove(popup->windowHandle(), at - QPoint(w / 4, 0));
        QTest::mouseMove(popup->windowHandle(), at);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(v->isVisible());
        EXPECT_EQ(box->currentText(), text);
    }

    // Where a widget's middle is in the host window.
    QPoint At(QWidget* w) const { return w->mapTo(host.get(), w->rect().center()); }
    QWindow* Window() const { return host->windowHandle(); }
    void WindowClick(QWidget* w, Qt::MouseButton b) { QTest::mouseClick(Window(), b, {}, At(w)); }
    void WindowDrag(QWidget* from, QWidget* to) {
        QTest::mousePress(Window(), Qt::LeftButton, {}, At(from));
        QTest::mouseMove(Window(), At(from) + QPoint(3, 2));
        QTest::mouseMove(Window(), At(to));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(to));
    }
};

// The keys pick a class, a teacher and the filters, as a pick with the mouse
// does: each pick loads its week and its plan rows.
TEST_F(GestureTest, TheKeysPickInEveryComboBox) {
    Bind();
    QComboBox* bj = Combo("cmbBj");
    ASSERT_EQ(bj->itemText(0), QStringLiteral("初一(2)班"));
    Key(bj, Qt::Key_Down); // nothing picked yet: the first class
    EXPECT_EQ(bj->currentText(), QStringLiteral("初一(2)班"));
    EXPECT_EQ(Caption(Cell(true, 1, 3)), QStringLiteral("张老师\r\n英"));
    ASSERT_EQ(List(true)->topLevelItemCount(), 1);
    EXPECT_EQ(List(true)->topLevelItem(0)->text(0), QStringLiteral("英语"));
    Key(bj, Qt::Key_Down);
    EXPECT_EQ(bj->currentText(), QStringLiteral("高一(1)班"));
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("张老师\r\n语"));
    EXPECT_TRUE(Tag(Cell(true, 1, 3)).isEmpty());
    EXPECT_EQ(List(true)->topLevelItemCount(), 2);

    QComboBox* js = Combo("cmbJs");
    Key(js, Qt::Key_End); // the last teacher by name: 张老师
    EXPECT_EQ(js->currentText(), QStringLiteral("张老师"));
    EXPECT_EQ(Caption(Cell(false, 1, 3)), QStringLiteral("初一(2)班\r\n英"));
    Key(js, Qt::Key_Up);
    EXPECT_EQ(js->currentText(), QStringLiteral("李老师"));
    EXPECT_EQ(Caption(Cell(false, 1, 2)), QStringLiteral("高一(1)班\r\n数"));
    EXPECT_TRUE(Tag(Cell(false, 1, 3)).isEmpty());
    EXPECT_EQ(List(false)->topLevelItemCount(), 1);

    // the filters: 初中, then 年级 1: the classes of 初中 1年级 only
    QComboBox* jb = Combo("cmbJb");
    Key(jb, Qt::Key_Down);
    EXPECT_EQ(jb->currentText(), QStringLiteral("初中"));
    QComboBox* nj = Combo("cmbNj");
    ASSERT_EQ(nj->count(), 2);
    Key(nj, Qt::Key_Down);
    EXPECT_EQ(nj->currentText(), "1");
    ASSERT_EQ(bj->count(), 1);
    EXPECT_EQ(bj->itemText(0), QStringLiteral("初一(2)班"));
    ExpectHostFree();
    ExpectNoWarning();
}

// The drop-down lists with the mouse: the item clicked is picked and loaded.
TEST_F(GestureTest, TheMousePicksFromTheDropDownLists) {
    Bind();
    MousePick(Combo("cmbBj"), QStringLiteral("高一(1)班"));
    EXPECT_EQ(Combo("cmbBj")->currentText(), QStringLiteral("高一(1)班"));
    EXPECT_EQ(Caption(Cell(true, 1, 2)), QStringLiteral("李老师\r\n数"));
    EXPECT_EQ(List(true)->topLevelItemCount(), 2);
    MousePick(Combo("cmbJs"), QStringLiteral("李老师"));
    EXPECT_EQ(Combo("cmbJs")->currentText(), QStringLiteral("李老师"));
    EXPECT_EQ(Caption(Cell(false, 1, 2)), QStringLiteral("高一(1)班\r\n数"));
    MousePick(Combo("cmbJb"), QStringLiteral("高中"));
    MousePick(Combo("cmbNj"), QStringLiteral("1"));
    ASSERT_EQ(Combo("cmbBj")->count(), 1);
    EXPECT_EQ(Combo("cmbBj")->itemText(0), QStringLiteral("高一(1)班"));
    ExpectHostFree();
    ExpectNoWarning();
}

// Sent to the host window as the window system sends them: a right click on
// a lesson analyses it; its drag onto a usable cell with a lesson swaps the
// two in kcb and on screen; a plan item clicked, then a left click on a
// usable cell places one of its lessons there.
TEST_F(GestureTest, ClicksAndADragThroughTheWindow) {
    Bind();
    MousePick(Combo("cmbBj"), QStringLiteral("高一(1)班"));
    WindowClick(Cell(true, 1, 1), Qt::RightButton);
    ASSERT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);
    ASSERT_EQ(Back(Cell(true, 1, 2)), 0xFAE8DC);
    EXPECT_EQ(Back(Cell(true, 2, 3)), 0xFFFFFF);
    EXPECT_EQ(Combo("cmbJs")->currentText(), QStringLiteral("张老师"));

    const int64_t before = KcbCount();
    WindowDrag(Cell(true, 1, 1), Cell(true, 1, 2));
    EXPECT_EQ(KcbCount(), before);
    ExpectAt(school.l11, 1, 2);
    ExpectAt(school.l12, 1, 1);
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("李老师\r\n数"));
    EXPECT_EQ(Caption(Cell(true, 1, 2)), QStringLiteral("张老师\r\n语"));
    EXPECT_EQ(Back(Cell(true, 1, 2)), 0xFFC0C0);

    // a drag that ends on a white cell moves nothing
    WindowClick(Cell(true, 1, 2), Qt::RightButton);
    WindowDrag(Cell(true, 1, 2), Cell(true, 1, 3)); // 张老师 teaches 初一(2)班 there
    ExpectAt(school.l11, 1, 2);

    // a plan item, then a left click on a usable cell
    ClickPlanItem(true, QStringLiteral("语文"));
    ASSERT_EQ(Back(Cell(true, 4, 1)), 0xFAE8DC);
    WindowClick(Cell(true, 4, 1), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before + 1);
    EXPECT_EQ(
        Cnn.Scalar("select count(*) from kcb where jxjh_id=? and 星期=4 and 课节=1", {school.p1}).toInt(), 1);
    EXPECT_EQ(Caption(Cell(true, 4, 1)), QStringLiteral("张老师\r\n高一(1)班"));

    // the 删除 button of the class grid, after a right click on the lesson placed
    WindowClick(Cell(true, 4, 1), Qt::RightButton);
    WindowClick(Child<QPushButton>("cmdDelBj"), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before);
    EXPECT_TRUE(Tag(Cell(true, 4, 1)).isEmpty());
    ExpectHostFree();
    ExpectNoWarning();
    ExpectNoDoubleBooking();
}

// The display boxes clicked with the mouse take effect at the next load of
// their grid: 显示教师 unticked, the class grid shows the course alone.
TEST_F(GestureTest, DisplayBoxesClickedShowAtTheNextLoad) {
    Bind();
    MousePick(Combo("cmbBj"), QStringLiteral("高一(1)班"));
    auto* teacher = Child<QCheckBox>("chkJs");
    ASSERT_TRUE(teacher->isChecked());
    gesture::ClickBox(teacher);
    EXPECT_FALSE(teacher->isChecked());
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("张老师\r\n语"));
    Key(Combo("cmbBj"), Qt::Key_Up);
    Key(Combo("cmbBj"), Qt::Key_Down);
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("语"));
    gesture::ClickBox(Child<QCheckBox>("chkKcBj"));
    MousePick(Combo("cmbBj"), QStringLiteral("初一(2)班"));
    MousePick(Combo("cmbBj"), QStringLiteral("高一(1)班"));
    EXPECT_TRUE(Caption(Cell(true, 1, 1)).isEmpty());
    EXPECT_FALSE(Tag(Cell(true, 1, 1)).isEmpty()); // the lesson is there all the same
}

} // namespace
