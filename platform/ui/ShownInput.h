#pragma once
#include "ui/WindowsOnly.h"
// Input not yet saved, the one notion every window that holds input uses (a
// form's fields, a grid's rows, a list's ticks): what the window's controls
// show now, compared with what they showed when they last showed stored data
// or an empty form. The window marks that moment (at load, after a record
// was shown or saved, after the user agreed to drop the input); input not yet
// saved is what differs from it now.
//
// What the controls show is read in parts, each under a key of its own: a
// form's fields by their place, a grid's rows by their record, a window's
// tabs by name. A part that is no longer there (a row deleted) is no change;
// a part that was not there when marked (a row added) is one.
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace ui {

class ShownInput {
  public:
    using State = QMap<QString, QString>;

    ShownInput() = default;
    // What the controls show, part by part; marked when made.
    explicit ShownInput(std::function<State()> state) : state_(std::move(state)) { Mark(); }
    // The same for a form: one text per control, keyed by its place.
    explicit ShownInput(const std::function<QStringList()>& texts);

    // What the controls show now counts as saved (or given up).
    void Mark() { marked_ = now(); }
    // The same for one part.
    void Mark(const QString& part);
    // The user changed what the controls show since it was marked.
    bool Changed() const;
    // The same for one part.
    bool Changed(const QString& part) const;

  private:
    State now() const { return state_ ? state_() : State(); }

    std::function<State()> state_;
    State marked_;
};

} // namespace ui
