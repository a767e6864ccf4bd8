// Registers the main window's commands whose windows live in this folder.
#include "printing/windows/PrintingCommands.h"

#include "shell/windows/WindowCommands.h"
#include "printing/windows/frmDocPrint.h"
#include "printing/windows/frmPrint.h"
#include "ui/Forms.h"

void RegisterPrintingCommands() {
    // 打印与统计: each item opens its window on its page behind the model guard.
    const auto print = [] { return static_cast<QWidget*>(&ui::Instance<frmPrint>()); };
    const auto doc = [] { return static_cast<QWidget*>(&ui::Instance<frmDocPrint>()); };
    RegisterPageCommand(QStringLiteral("M_PzhBj"), print, 0, true); // 按班级打印综合课表
    RegisterPageCommand(QStringLiteral("M_PzhJs"), print, 1, true); // 按教师打印综合课表
    RegisterPageCommand(QStringLiteral("M_Sjs"), print, 2, true);   // 教师课时统计
    RegisterPageCommand(QStringLiteral("M_SBj"), print, 3, true);   // 班级课时统计
    RegisterPageCommand(QStringLiteral("M_Pkc"), doc, 0, true);     // 按课程打印
    RegisterPageCommand(QStringLiteral("M_PjsFl"), doc, 1, true);   // 按教师分类打印
    RegisterPageCommand(QStringLiteral("M_PbjFl"), doc, 2, true);   // 按班级分类打印
}
