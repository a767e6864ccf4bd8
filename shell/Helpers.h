#pragma once
// Small shared routines: row ids, pinyin short codes, check-all.
#include <QString>

class QTreeWidget;

// GUID text "6B29FC40-CA47-1067-B31D-00DD010662DA"; all zeros when no GUID can be made.
QString CreateGUID();
// Row id "{6b29fc40-ca47-1067-b31d-00dd010662da}" (38 characters).
QString CreateGUIDEx();
// Test hook: make GUID creation fail (true) or work again (false).
void SetGuidFailureForTest(bool fail);

// Pinyin initials of a Chinese text (简码): same length as the input.
QString GetPyCode(const QString& s);

// Checks every item of the list when flag is 1, unchecks them otherwise.
void CheckAllItems(int flag, QTreeWidget* list);
