#pragma once
// The order in which list texts sort, shared by every list that sorts by a
// clicked column.
#include <QString>

// Compares two list texts the way a Chinese reader orders them (pinyin for
// Chinese characters, then the usual order of letters and digits; texts, not
// numbers: "10" before "9"). Negative, zero or positive.
int CompareListText(const QString& a, const QString& b);
