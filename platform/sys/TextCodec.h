#pragma once
// Text in the GBK code page (code page 936), the code page of the school's
// Windows machines: the run log is written in it and the short codes follow
// its pinyin order.
#include <QByteArray>
#include <QString>

namespace sys {

// The GBK bytes of text; every character GBK lacks (and a broken sequence)
// becomes one "?".
QByteArray ToGbk(const QString& text);

} // namespace sys
