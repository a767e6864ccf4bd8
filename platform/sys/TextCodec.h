#pragma once
// Text in the GBK code page (code page 936), the code page of the school's
// Windows machines: the short codes (简码) follow its pinyin order. The run
// log rz.txt is not written in it: it is UTF-8.
#include <QByteArray>
#include <QString>

namespace sys {

// The GBK bytes of text; every character GBK lacks (and a broken sequence)
// becomes one "?".
QByteArray ToGbk(const QString& text);

} // namespace sys
