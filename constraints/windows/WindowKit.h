#pragma once
// What the constraint windows share: twip placement, the model a window
// shows, following it on activation, and the message texts. Handlers run
// through ui::Guard.
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace kit {

inline const QString kTip = QStringLiteral("提示");
inline const QString kWarn = QStringLiteral("警告");
// Told when the current model changed while a window was open: the window
// has loaded the new model instead of saving into it.
inline const QString kModelChanged =
    QStringLiteral("当前排课模型已更改，窗口已重新载入新模型的数据，请核对后再保存。");
// Told when the model a window shows is not found exactly once.
inline const QString kModelMissing = QStringLiteral("找不到当前排课模型（或有多个同名模型），未保存任何数据。");

// Places a control in twips, relative to its container (the windows of the
// folders above use it too).
template <class W> W* Place(W* w, const char* name, double l, double t, double wd, double h) {
    if (name) w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(static_cast<int>(l) / ui::TwipsPerPixel, static_cast<int>(t) / ui::TwipsPerPixel,
                   static_cast<int>(wd) / ui::TwipsPerPixel, static_cast<int>(h) / ui::TwipsPerPixel);
    return w;
}

// The model a window shows: the three names of sz_xn.
struct ModelKey {
    QString xn, xq, name;
    static ModelKey Current(); // S_Xn, S_Xq, S_PkName
    bool operator==(const ModelKey&) const = default;
};

// A constraint window: on activation it follows the current model; a closed
// window is discarded, so the next opening loads it afresh.
class ModelWindow : public QWidget {
protected:
    // Loads again when the current model is another one than shown; true then.
    virtual bool followModel() = 0;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kit
