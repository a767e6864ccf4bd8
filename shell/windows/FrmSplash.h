#pragma once
#include "ui/WindowsOnly.h"
// The splash window: fades in, shows the picture and the version, and at
// start-up closes itself on the fourth tick of its one-second timer; a click
// on the picture closes it at any time.
#include <QWidget>

class QLabel;
class QTimer;

class FrmSplash : public QWidget {
    Q_OBJECT
  public:
    FrmSplash(); // loads the window

    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    QTimer* Timer1 = nullptr; // fade, 10 ms
    QTimer* Timer2 = nullptr; // closing, 1000 ms

    int Opacity() const { return opacity_; }
    // The alpha (0..255) last applied to the window.
    int Alpha() const { return alpha_; }
    int Ticks() const { return ticks_; }

  public slots:
    void Timer1_Timer();
    void Timer2_Timer();
    void Image1_Click();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void fadeStep();
    void unload();
    qint16 opacity_ = 0;
    int alpha_ = 0;
    int ticks_ = 0;
};

// Shows the splash modally; returns when it has closed.
void ShowSplash();
