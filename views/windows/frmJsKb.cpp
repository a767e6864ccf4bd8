/*
 * Sets up ZhKbWindow for the teacher kind, with this window's own Look values.
 */
#include "views/windows/frmJsKb.h"

frmJsKb::frmJsKb()
    : ZhKbWindow(views::TeacherKind(), Look{"frmJsKb", "教师综合课表", 15240, 8865, 30, 30, 90, 90, 1575, 495,
                                            1, 150, 200, true, QString(), false}) {}
