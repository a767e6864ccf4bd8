/*
 * Draws the splash picture itself, a diagonal blue gradient with the name and a subtitle, and
 * fades the window in on a 10 ms timer. The one-second closing timer runs only for the first
 * splash of the program, as the global SplashShown records; a later splash stays until it is
 * clicked. Mouse releases on either label pass through the event filter to unload, which stops
 * both timers and hides the window.
 */
#include "shell/windows/FrmSplash.h"

#include "shell/Globals.h"
#include "shell/Version.h"
#include "ui/Forms.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kWidth = 9735, kHeight = 6540; // twips

QPixmap splashPicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
    g.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    // Text heights follow the window height: the name is a seventh of it, and the subtitle a
    // sixteenth.
    f.setPixelSize(size.height() / 7);
    f.setBold(true);
    p.setFont(f);
    // The name sits at the bottom of the top 55% and the subtitle starts at 58%, which leaves a
    // gap of 3% of the height between them.
    p.drawText(QRect(0, 0, size.width(), size.height() * 55 / 100), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Tolvane"));
    f.setPixelSize(size.height() / 16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, size.height() * 58 / 100, size.width(), size.height() / 8),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("全智能排课系统"));
    return pm;
}
} // namespace

FrmSplash::FrmSplash() {
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(ui::Tw(kWidth), ui::Tw(kHeight));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(splashPicture(size()));
    Image1->setGeometry(rect());
    Image1->installEventFilter(this);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->setGeometry(width() - ui::Tw(3000), height() - ui::Tw(600), ui::Tw(2800), ui::Tw(400));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &FrmSplash::Timer2_Timer);

    // load
    opacity_ = 0;
    // Applies opacity 0 before the window is first shown, so it appears from invisible; opacity_
    // is then 10.
    fadeStep();
    lblVersion->setText(QStringLiteral("版本 Ver ") + VersionText());
    Timer1->start();
    // Only the first splash built in the program gets the automatic close.
    if (SplashShown) {
        Timer2->stop();
    } else {
        SplashShown = true;
        Timer2->start();
    }
}

void FrmSplash::fadeStep() {
    // Trace: construction applies 0, then 25 timer ticks apply 10 through 250 and leave opacity_
    // at 260, and the next tick stops the timer. The last alpha applied is 250.
    if (opacity_ < 255) {
        alpha_ = opacity_;
        setWindowOpacity(alpha_ / 255.0);
        opacity_ = static_cast<qint16>(opacity_ + 10);
    } else {
        Timer1->stop();
    }
}

void FrmSplash::Timer1_Timer() {
    fadeStep();
}

void FrmSplash::Timer2_Timer() {
    ++ticks_;
    // The fourth tick, about four seconds after the timer starts, closes the window.
    if (ticks_ >= 4) unload();
}

void FrmSplash::Image1_Click() {
    unload();
}

void FrmSplash::unload() {
    Timer1->stop();
    Timer2->stop();
    hide();
}

bool FrmSplash::eventFilter(QObject* o, QEvent* e) {
    // the version label lies on the picture: a click there is a click on it
    if ((o == Image1 || o == lblVersion) && e->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        // The release is consumed, so neither label handles it further.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void FrmSplash::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The check on Image1 covers a resize that arrives before Image1 is created.
    if (Image1) Image1->setGeometry(0, 0, width(), height());
}

void ShowSplash() {
    // The window lives on the stack for the length of the modal show.
    FrmSplash splash;
    ui::ShowModal(&splash);
}
