/*
 * Sets up ZhKbWindow for the class kind, with this window's own Look values.
 */
#include "views/windows/frmBjKb.h"

frmBjKb::frmBjKb()
    : ZhKbWindow(views::ClassKind(), Look{"frmBjKb", "班级综合课表", 10050, 7500, 0, 0, 60, 60, 1515, 465, 2,
                                          150, 100, false, QStringLiteral(" "), true}) {}
