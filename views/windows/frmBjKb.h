#pragma once
#include "ui/WindowsOnly.h"
// "班级综合课表": every class of the current model side by side, grouped under
// band rows per 级别 and 年级.
#include "views/windows/ZhKbWindow.h"

class frmBjKb : public ZhKbWindow {
    Q_OBJECT
  public:
    frmBjKb();
};
