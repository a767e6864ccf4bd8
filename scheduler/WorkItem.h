#pragma once
// The work item: one lesson, or one consecutive block of lessons, of a plan
// row, as the work list tem_jxjh holds it and the placement receives it:
// twenty texts in a fixed column order (a missing value is empty text).
#include <QString>
#include <array>

enum WorkCol : int {
    wId = 0, // id: the plan row (info_jxjh.id)
    wBjId,   // bj_id
    wJsId,   // js_id
    wKcId,   // kc_id
    wMzks,   // 每周课时: lessons of this item (1, or the block length)
    wSyks,   // 剩余课时: the same number
    wJs,     // js: the teacher's 不排课节
    wBj,     // bj: the class's 不排课节
    wKc,     // kc: the course's 不排课节
    wJxjh,   // jxjh: the plan row's 不排课节
    wLp,     // lp: the teacher's 是否连排 (0 when none)
    wBs,     // bs: the course's 同时排班数 (school::kNoLimit when 0 or none)
    wLj,     // lj: the course's 连上节数 (school::kNoLimit when 0 or none)
    wWllx,   // 文理类型
    wXm,     // 姓名
    wKcm,    // 课程名
    wBjName, // 班级
    wNj,     // 年级
    wJb,     // 级别
    wYxj,    // 优先级
    WorkColCount
};

// Column names of tem_jxjh in work-item order (without ord).
inline const std::array<QString, WorkColCount>& WorkColumns() {
    static const std::array<QString, WorkColCount> cols{
        QStringLiteral("id"),     QStringLiteral("bj_id"),    QStringLiteral("js_id"),
        QStringLiteral("kc_id"),  QStringLiteral("每周课时"), QStringLiteral("剩余课时"),
        QStringLiteral("js"),     QStringLiteral("bj"),       QStringLiteral("kc"),
        QStringLiteral("jxjh"),   QStringLiteral("lp"),       QStringLiteral("bs"),
        QStringLiteral("lj"),     QStringLiteral("文理类型"), QStringLiteral("姓名"),
        QStringLiteral("课程名"), QStringLiteral("班级"),     QStringLiteral("年级"),
        QStringLiteral("级别"),   QStringLiteral("优先级")};
    return cols;
}

struct WorkItem {
    std::array<QString, WorkColCount> v;
    QString& operator[](int i) { return v[i]; }
    const QString& operator[](int i) const { return v[i]; }
};
