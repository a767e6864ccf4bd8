#pragma once
// The text rules of the list search and sorting, without widgets: the
// pattern matcher of the search box, the cleaning of the filter text and the
// order in which list texts sort (Chinese by pinyin).
#include "shell/ListText.h"

#include <QString>

// Pattern match in the manner of the classic Like operator, over the whole
// text: "?" any one character, "*" any run of characters (also none), "#" one
// digit, "[abc]" one character of the list, "[a-z]" one character of the
// range, "[!abc]" one character not in the list; every other character stands
// for itself and letter case counts. A pattern with a "[" that is never closed
// matches nothing.
bool LikeMatch(const QString& text, const QString& pattern);

// The filter text without "=", "＝", "+" and "＋".
QString StripFilterChars(const QString& text);
bool HasFilterChars(const QString& text);
