#pragma once
// Small shared routines: pinyin short codes. Row ids are in platform's sys/Guid.h.
#include "sys/Guid.h"

#include <QString>

// Pinyin initials of a Chinese text (简码): same length as the input.
QString GetPyCode(const QString& s);
