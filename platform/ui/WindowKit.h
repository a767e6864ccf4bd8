#pragma once
#include "ui/WindowsOnly.h"
// Window routines that the windows of several folders share: the one twip
// placement of a control, and a window that catches up with what it shows
// when it is activated.
#include "ui/Forms.h"

#include <QString>
#include <QWidget>

namespace ui {

// Places a control in twips, relative to its container, and names it when a
// name is given.
template <class W> W* Place(W* w, const char* name, int left, int top, int width, int height) {
    if (name) w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
    return w;
}

// A window that catches up with what it shows (Follow, run through
// ui::Guard) whenever it is shown, activated or brought forward by a command
// (CatchUp); a closed window is discarded, so the next opening loads it
// afresh.
class FollowingWindow : public QWidget {
  public:
    void CatchUp();

  protected:
    // Loads again when what the window shows has changed; true then.
    virtual bool Follow() = 0;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace ui
