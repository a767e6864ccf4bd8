#pragma once
#include "ui/WindowsOnly.h"
// Keys that every window shares: Enter on buttons and in forms, set up once
// for the whole program by ui::Application, and shortcuts that show
// themselves in their tool tips.
#include <QKeySequence>
#include <QString>

class QAction;
class QKeyEvent;
class QApplication;
class QPushButton;
class QWidget;

namespace ui {

// ---- Enter ---------------------------------------------------------------------------
// Enter (Return, or Enter on the keypad) in every window of the program:
// - on a focused push button or tool button it presses the button, as Space
//   does;
// - in the last field of a form it presses the form's default button: a
//   field (a text, date or number box, a drop-down list, a check box or an
//   option button) after which no other field of the form follows in tab
//   order before that button (or before the end), once the field has left
//   the key unused.
// A control that uses Enter keeps it: a tree clicks its node, a list does what
// a double click on its current row does, a multi-line text box starts a new
// line, a date box reads the date typed into it. Enter on the date a date box
// shows goes on as in any other field.

// The key is Enter: Return, or Enter on the keypad, without Shift, Ctrl or Alt.
bool IsEnter(const QKeyEvent* k);

// Declares the default button of form (a window, or a part of one such as a
// tab page or a frame, whose fields Enter ends in): it is drawn as the
// default button and takes the place of the one the form had before.
void SetDefaultButton(QWidget* form, QPushButton* button);
// The default button declared for form; null when there is none.
QPushButton* DefaultButton(const QWidget* form);

// Sets up the rules above for every window of the application.
void InstallEnterKeys(QApplication* app);

// ---- shortcuts -----------------------------------------------------------------------
// Gives an action its key and shows the key in its tool tip, "保存 (Ctrl+S)":
// tip is the tool tip without the key, the action's text when empty.
void SetShortcut(QAction* action, const QKeySequence& key, const QString& tip = QString());
// The tool tip of a command with its key: "tip (key)" in the desktop's
// spelling of the key.
QString TipWithKey(const QString& tip, const QKeySequence& key);

} // namespace ui
