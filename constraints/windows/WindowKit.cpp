#include "WindowKit.h"

#include "Globals.h"

namespace kit {

void Trap(const std::function<void()>& f, int icon) {
    try {
        f();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), icon, kWarn);
    }
}

ModelKey ModelKey::Current() { return ModelKey{S_Xn, S_Xq, S_PkName}; }

} // namespace kit
