#pragma once
#include "ui/WindowsOnly.h"
// "教师综合课表": every teacher of the current model side by side, grouped
// under band rows per 教研组.
#include "views/windows/ZhKbWindow.h"

class frmJsKb : public ZhKbWindow {
    Q_OBJECT
  public:
    frmJsKb();
};
