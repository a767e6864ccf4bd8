#pragma once
// The order in which list texts sort, shared by every list that sorts by a
// clicked column.
#include "sys/TextOrder.h"

#include <QString>

// The order of two list texts the way a Chinese reader orders them (pinyin
// for Chinese characters, then the usual order of letters and digits, letters
// without regard to case; texts, not numbers: "10" before "9"). Texts equal
// that way are told apart by their character codes.
const sys::TextOrder& ListTextOrder();

// Negative, zero or positive: ListTextOrder().Compare(a, b).
int CompareListText(const QString& a, const QString& b);
