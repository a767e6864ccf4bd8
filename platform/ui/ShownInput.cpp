/*
 * Detects changed input by comparing the current State from now() with the values last recorded by
 * Mark, part by part. The list constructor keys each text by its index ("0", "1", ...), and gives
 * an empty State when no function is set.
 */
#include "ui/ShownInput.h"

namespace ui {

ShownInput::ShownInput(const std::function<QStringList()>& texts)
    : ShownInput(std::function<State()>([texts] {
          State s;
          const QStringList t = texts ? texts() : QStringList();
          for (int i = 0; i < t.size(); ++i)
              s.insert(QString::number(i), t[i]);
          return s;
      })) {}

// A part that is absent now is also removed from the marked values.
void ShownInput::Mark(const QString& part) {
    const State s = now();
    if (s.contains(part))
        marked_.insert(part, s.value(part));
    else
        marked_.remove(part);
}

bool ShownInput::Changed() const {
    const State s = now();
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        if (!marked_.contains(it.key()) || marked_.value(it.key()) != it.value()) return true;
    return false;
}

bool ShownInput::Changed(const QString& part) const {
    const State s = now();
    // A part that is absent now is never counted as changed.
    if (!s.contains(part)) return false;
    return !marked_.contains(part) || marked_.value(part) != s.value(part);
}

} // namespace ui
