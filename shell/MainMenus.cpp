#include "shell/MainMenus.h"

namespace {
// A top-level menu has no shortcut; the letter after & in its caption is the Alt access key Qt
// shows underlined.
MenuEntry M(const char* name, const char* caption) {
    return {MenuEntry::Menu, QString::fromUtf8(name), QString::fromUtf8(caption), {}};
}
// An item has no shortcut unless one is given; the shortcut is kept as text such as "Ctrl+U" or
// "F1".
MenuEntry I(const char* name, const char* caption, const char* shortcut = "") {
    return {MenuEntry::Item, QString::fromUtf8(name), QString::fromUtf8(caption),
            QString::fromUtf8(shortcut)};
}
// A separator keeps only its object name; caption and shortcut stay empty.
MenuEntry S(const char* name) {
    return {MenuEntry::Separator, QString::fromUtf8(name), {}, {}};
}
} // namespace

const std::vector<MenuEntry>& MainMenuTable() {
    // A function-local static: built once on the first call, with initialization C++ makes
    // thread-safe, and returned by reference after that.
    static const std::vector<MenuEntry> t = {
        M("M_Xt", "系统(&S)"),
        I("M_User", "用户管理", "Ctrl+U"),
        I("M_XnXq", "选择学年学期"),
        I("M_KbFy", "课表复用"),
        S("p"),
        I("M_Close", "退出"),

        M("M_Jbxx", "基本信息(&B)"),
        I("M_Zw", "职务代码信息", "Ctrl+Z"),
        I("M_Zc", "职称代码信息"),
        I("M_Fl", "分类代码信息"),
        I("M_Jb", "级别代码信息"),
        I("M_Jyz", "教研组代码信息"),
        S("eew"),
        I("M_Jsxx", "教师基本信息管理", "Ctrl+T"),
        I("M_Bjxx", "班级信息管理"),
        I("M_Xkxx", "学科基本信息管理"),
        S("ees"),
        I("M_Jxjh", "教学计划管理"),

        M("M_Szxx", "设置信息(&U)"),
        I("M_PkJh", "排课模型设置"),
        I("M_Jbsz", "上课日期设置", "Ctrl+B"),
        I("M_Qw", "期望条件设置"),
        S("ss"),
        I("M_Jsxd", "教师限定"),
        I("M_BjSz", "班级限定"),
        I("M_Xk", "学科限定", "Ctrl+K"),
        S("ddds"),
        I("M_Kcxd", "教学计划限定", "Ctrl+J"),

        M("M_Pk", "开始排课(&A)"),
        I("M_KsPk", "自动排课", "Ctrl+A"),
        S("ddd"),
        I("M_KbTz", "课表调整"),

        M("M_Kcb", "课程表(&K)"),
        I("M_JsZhkb", "教师综合课表", "Ctrl+W"),
        I("M_bjZhkb", "班级综合课表"),
        S("ppo"),
        I("M_ZdJsKb", "指定教师课表", "Ctrl+V"),
        I("M_ZDBjKb", "指定班级课表"),
        S("yy"),
        I("kcbdel", "课表校验"),

        M("M_KbCx", "课表查询(&F)"),
        I("M_KxJs", "空闲教师查询", "Ctrl+F"),
        I("M_KxBj", "空闲班级查询"),
        S("ppo1"),
        I("M_SkJs", "上课教师查询"),
        I("M_SkBj", "上课班级查询", "Ctrl+R"),

        M("M_Stat", "打印与统计(&P)"),
        I("M_PzhBj", "按班级打印综合课表", "Ctrl+P"),
        I("M_PzhJs", "按教师打印综合课表"),
        I("M_Sjs", "教师课时统计"),
        I("M_SBj", "班级课时统计"),
        S("wwq"),
        I("M_Pkc", "按课程打印"),
        I("M_PjsFl", "按教师分类打印"),
        I("M_PbjFl", "按班级分类打印"),

        M("M_H", "帮助(&H)"),
        I("M_help", "帮助主题", "F1"),
        I("M_Con", "联系我们"),
        S("reww"),
        I("M_Homepage", "访问我们的网站"),
        I("M_about", "关于..."),
    };
    return t;
}

const std::vector<ToolButtonEntry>& ToolbarTable() {
    // Builds one button from UTF-8 literals in the order caption, key, tip, runs.
    auto B = [](const char* caption, const char* key, const char* tip, const char* runs) {
        return ToolButtonEntry{QString::fromUtf8(caption), QString::fromUtf8(key), QString::fromUtf8(tip),
                               QString::fromUtf8(runs)};
    };
    // Key and runs may name different items: 指定课表 is governed by M_bjZhkb but runs M_ZdJsKb.
    // 空闲查询's key M_Kxjs differs from the menu's M_KxJs only in letter case, which ToolbarCommand
    // ignores.
    static const std::vector<ToolButtonEntry> t = {
        B("课表选择", "M_XnXq", "选择一个课程表", "M_XnXq"),
        B("代码管理", "M_Zw", "代码信息的维护", "M_Zw"),
        B("基本信息", "M_Jsxx", "基本信息的维护", "M_Jsxx"),
        B("教学计划", "M_Jxjh", "教学计划的维护", "M_Jxjh"),
        B("排课模型", "M_PkJh", "维护课表计划", "M_PkJh"),
        B("时间设置", "M_Jbsz", "对上课时间进行设置", "M_Jbsz"),
        B("期望设置", "M_Qw", "对排课的期望条件进行设置", "M_Qw"),
        B("专项限定", "M_Jsxd", "对教师、课程、班级进行排课限定", "M_Jsxd"),
        B("课程限定", "M_Xk", "对学科进行排课限定", "M_Xk"),
        B("班级限定", "M_BjSz", "对班级进行排课限定", "M_BjSz"),
        B("计划限定", "M_Kcxd", "对教学计划进行排课限定", "M_Kcxd"),
        B("自动排课", "M_KsPk", "自动化排课", "M_KsPk"),
        B("课表调整", "M_KbTz", "课表智能化调整", "M_KbTz"),
        B("综合课表", "M_JsZhkb", "教师综合课表", "M_JsZhkb"),
        B("指定课表", "M_bjZhkb", "指定教师综合课表", "M_ZdJsKb"),
        B("空闲查询", "M_Kxjs", "空闲教师查询", "M_KxJs"),
        B("上课查询", "M_KxBj", "上课教师查询", "M_SkJs"),
        B("退出...", "M_Close", "", "M_Close"),
    };
    return t;
}

QString ToolbarCommand(const QString& key) {
    const QString k = key.toLower();
    // Both sides are lower-cased, so "m_kxjs" and "M_KXJS" both find the 空闲查询 button and return
    // "M_KxJs"; the first button in table order wins.
    for (const ToolButtonEntry& b : ToolbarTable())
        if (b.key.toLower() == k) return b.runs;
    return QString();
}
