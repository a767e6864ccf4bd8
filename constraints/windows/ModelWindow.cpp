#include "constraints/windows/ModelWindow.h"

#include "shell/Globals.h"

#include "constraints/WeekStructure.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace kit {

void Tell(QWidget* window, const sys::Status& outcome, int icon) {
    ui::MsgBox(outcome.message(), icon, outcome.focus() == week::kModelFocus ? kWarn : kTip);
    if (!outcome.refused() || outcome.focus().isEmpty()) return;
    // "name(i)": member i of the control array of that name, in the order made
    static const QRegularExpression member(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = member.match(outcome.focus());
    QLineEdit* box = m.hasMatch()
                         ? window->findChildren<QLineEdit*>(m.captured(1)).value(m.captured(2).toInt())
                         : window->findChild<QLineEdit*>(outcome.focus());
    if (box) {
        box->setFocus();
        box->selectAll();
    }
}

} // namespace kit
