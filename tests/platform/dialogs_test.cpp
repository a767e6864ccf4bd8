// The standard dialogs read Chinese whatever the machine's locale: the file
// dialog's list (types, sizes, dates), calendars starting on Monday, the
// message box's buttons, and a message box wide enough for its title.
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Builds a folder and a file, opens the dialog in detail view, and checks every text the list
// shows against the Chinese locale.
TEST(ChineseDialogs, FileListTypesSizesAndDates) {
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("课表")));
    QFile f(tmp.path() + "/a.xlsx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 2048 bytes is the size that the check below expects to read as "2.0 kB".
    f.write(QByteArray(2048, 'x'));
    f.close();
    QFileDialog d(nullptr, QStringLiteral("结果输出"), tmp.path());
    d.setViewMode(QFileDialog::Detail);
    d.show();
    // The detail list is found by its object name; if the dialog has no such child, the test stops
    // here.
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    const QAbstractItemModel* m = view->model();
    // the list is read by a thread of its own: the bound only stops a list that never comes
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(view->rootIndex()) == 2; }, 120000));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // The row order is not fixed, so each row's kind is taken from the file on disk, not from its
    // index.
    for (int r = 0; r < 2; ++r) {
        const QString name = m->index(r, 0, view->rootIndex()).data().toString();
        const QFileInfo info(tmp.path() + '/' + name);
        // The columns read here are 1 size, 2 type and 3 date; column 0 holds the name.
        const QString type = m->index(r, 2, view->rootIndex()).data().toString();
        const QString size = m->index(r, 1, view->rootIndex()).data().toString();
        const QString date = m->index(r, 3, view->rootIndex()).data().toString();
        SCOPED_TRACE(name.toStdString());
        if (info.isDir()) {
            EXPECT_EQ(type, QStringLiteral("文件夹"));
            // A folder row shows no size at all.
            EXPECT_EQ(size, QString());
        } else {
            EXPECT_EQ(size, QStringLiteral("2.0 kB"));
        }
        EXPECT_EQ(date, QLocale().toString(info.lastModified(), QLocale::ShortFormat));
        // A Latin letter would mean an English month name or marker slipped into the date.
        EXPECT_FALSE(date.contains(latin)) << date.toStdString();
        // Pending events are processed so the view has laid out its columns before their widths
        // are measured.
        QApplication::processEvents();
        for (int c = 1; c <= 3; ++c) { // the columns show their texts whole
            const QModelIndex i = m->index(r, c, view->rootIndex());
            EXPECT_GE(view->visualRect(i).width(), view->fontMetrics().horizontalAdvance(i.data().toString()))
                << i.data().toString().toStdString();
        }
    }
    // Each header is searched for in every column, so only its presence is checked, not its place.
    for (const QString& h : {QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("修改日期")}) {
        bool found = false;
        for (int c = 0; c < m->columnCount(); ++c)
            found |= m->headerData(c, Qt::Horizontal).toString() == h;
        EXPECT_TRUE(found) << h.toStdString();
    }
    d.close();
}

TEST(ChineseDialogs, CalendarsStartOnMonday) {
    QCalendarWidget calendar;
    // The first day is read after polishing, so a setting applied while polishing counts.
    calendar.ensurePolished();
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Monday);
    // A date box's popup has a calendar of its own, and it must start on Monday as well.
    QDateEdit picker(QDate(2026, 12, 14));
    picker.setCalendarPopup(true);
    picker.calendarWidget()->ensurePolished();
    EXPECT_EQ(picker.calendarWidget()->firstDayOfWeek(), Qt::Monday);
}

TEST(ChineseDialogs, AMessageBoxFitsItsTitleAndSpeaksChinese) {
    struct Shown {
        int width = 0;
        QStringList buttons;
    };
    // MsgBox blocks until the box closes. A 10 ms timer finds the visible modal box, records its
    // width and button texts, and then rejects it so the call returns.
    const auto show = [](const QString& text, int style, const QString& title) {
        Shown s;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            s.width = box->width();
            for (QAbstractButton* b : box->buttons())
                s.buttons << b->text();
            box->reject();
        });
        poll.start(10);
        ui::msgtest::Enable(false);
        ui::MsgBox(text, style, title);
        ui::msgtest::Enable(true);
        return s;
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The titles are a short Chinese one, a Latin one, and one far wider than the one-character
    // text.
    for (const QString& title : {QStringLiteral("提示"), QStringLiteral("Tolvane"),
                                 QStringLiteral("一个比正文宽得多的标题：结果输出")}) {
        const Shown s = show(QStringLiteral("好"), ui::vbOKOnly, title);
        // The box must be at least the bold title's width plus 150 pixels; a title 100 px wide
        // needs a box of 250 px or more.
        EXPECT_GE(s.width, QFontMetrics(bold).horizontalAdvance(title) + 150) << title.toStdString();
    }
    const Shown yesNo = show(QStringLiteral("要替换它吗？"), ui::vbYesNo, QStringLiteral("结果输出"));
    // The button texts carry their mnemonics, &Y and &N.
    EXPECT_TRUE(yesNo.buttons.contains(QStringLiteral("是(&Y)"))) << yesNo.buttons.join(',').toStdString();
    EXPECT_TRUE(yesNo.buttons.contains(QStringLiteral("否(&N)")));
}

} // namespace
