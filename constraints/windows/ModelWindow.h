#pragma once
#include "ui/WindowsOnly.h"
// What the constraint windows share: the model a window shows, following it
// on activation, and the message texts. Handlers run through ui::Guard.
#include "school/Model.h"
#include "sys/Result.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QString>
#include <QWidget>

namespace kit {

inline const QString kTip = QStringLiteral("提示");
inline const QString kWarn = QStringLiteral("警告");
// Told when the current model changed while a window was open: the window
// has loaded the new model instead of saving into it.
inline const QString kModelChanged =
    QStringLiteral("当前排课模型已更改，窗口已重新载入新模型的数据，请核对后再保存。");

// Shows the message of an outcome with the icon given, under "警告" when the
// model was not found (week::kModelFocus) and "提示" otherwise; a refusal that names a box
// ("name", or "name(i)" for member i of a control array) puts the focus in it
// with its text selected.
void Tell(QWidget* window, const sys::Status& outcome, int icon);

// A constraint window: on activation it follows the current model (Follow
// calls followModel); a closed window is discarded.
class ModelWindow : public ui::FollowingWindow {
  protected:
    // Loads again when the current model is another one than shown; true then.
    virtual bool followModel() = 0;
    bool Follow() override { return followModel(); }
};

} // namespace kit
