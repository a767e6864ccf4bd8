#pragma once
// Small shared routines: pinyin short codes. Row ids are in platform's sys/Guid.h.
#include "sys/Guid.h"

#include <QString>
#include <cstdint>
#include <optional>

// Pinyin initials of a Chinese text (简码): same length as the input.
QString GetPyCode(const QString& s);

// A stored name (class, teacher, course, code value, model, user) made only of
// blanks counts as no name.
bool IsBlank(const QString& s);

// The whole number a box holds, when it is one within [lo, hi]: decimal
// digits with an optional sign and blanks around them; nothing else (no
// fraction, no exponent, no trailing text).
std::optional<int64_t> WholeNumber(const QString& text, int64_t lo, int64_t hi);
// What a box that should hold such a number says when it does not.
inline const QString kBadNumberText = QStringLiteral("请输入合法的数据!");
