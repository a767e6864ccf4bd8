#pragma once
// Row ids: GUID texts made from the system's secure random source.
#include <QString>

// GUID text "6B29FC40-CA47-1067-B31D-00DD010662DA"; all zeros when no GUID can be made.
QString CreateGUID();
// Row id "{6b29fc40-ca47-1067-b31d-00dd010662da}" (38 characters).
QString CreateGUIDEx();
// Test hook: make GUID creation fail (true) or work again (false).
void SetGuidFailureForTest(bool fail);
