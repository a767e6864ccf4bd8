#pragma once
// What the constraint windows share: the model a window shows, following it
// on activation, and the message texts. Handlers run through ui::Guard.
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
// Told when the model a window shows is not found exactly once.
inline const QString kModelMissing = QStringLiteral("找不到当前排课模型（或有多个同名模型），未保存任何数据。");

// Shows the message of an outcome under "提示" with the icon given; a
// refusal that names a box puts the focus in it with its text selected.
void Tell(QWidget* window, const sys::Status& outcome, int icon);

// The model a window shows: the three names of sz_xn.
struct ModelKey {
    QString xn, xq, name;
    static ModelKey Current(); // S_Xn, S_Xq, S_PkName
    bool operator==(const ModelKey&) const = default;
};

// A constraint window: on activation it follows the current model (Follow
// calls followModel); a closed window is discarded.
class ModelWindow : public ui::FollowingWindow {
protected:
    // Loads again when the current model is another one than shown; true then.
    virtual bool followModel() = 0;
    bool Follow() override { return followModel(); }
};

} // namespace kit
