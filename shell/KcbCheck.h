#pragma once
// Timetable checks of the main window's commands.
#include "db/Connection.h"

#include <QString>
#include <cstdint>

// 课表校验: deletes every kcb row whose teaching-plan row is gone, in every
// model, and returns the number of rows deleted.
int64_t KcbCheck(db::Connection& conn);
// The message shown after the check.
QString KcbCheckMessage(int64_t removed);

// Adds each of the integer columns lpcs and lpjs that sz_jxjh lacks, one at a
// time. Never throws: a missing table leaves everything as it is.
void EnsurePlanRestrictionColumns(db::Connection& conn);
