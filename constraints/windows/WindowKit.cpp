#include "WindowKit.h"

#include "Globals.h"

namespace kit {

ModelKey ModelKey::Current() { return ModelKey{S_Xn, S_Xq, S_PkName}; }

} // namespace kit
