#pragma once
// The restrictions of courses, teachers and classes in a model (sz_kc, sz_js,
// sz_bj) as the restrictions window shows and saves them: one entity at a
// time, found by its id.
#include "constraints/Bpkj.h"
#include "constraints/WeekStructure.h"
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace restriction {

enum class Entity { Course = 0, Teacher = 1, Class = 2 };

// The entity of a tab: 0 course, 1 teacher, anything else class.
Entity EntityOfTab(int tab);
QString MasterTable(Entity e);  // info_kc, info_js, info_bj
QString SettingTable(Entity e); // sz_kc, sz_js, sz_bj
RestrictionTable TableOf(Entity e);
QString TabCaption(Entity e);      // 学科设置, 教师设置, 班级设置
QString SelectFirstText(Entity e); // 请先选择学科!, 请先选择教师!, 请先选择班级!
QString ClearQuestion(Entity e);   // 真的要清空全部…设置数据么？
// The name a message gives an entity shown as name: 学科“数学”, 教师“赵强”,
// 班级“高一1班”.
QString EntityName(Entity e, const QString& name);

// The further fields of the window (course: 同时排班数, 连上节数, 优先级;
// teacher: 课节连排).
struct Fields {
    QString tongshi = QStringLiteral("0");   // 同时排班数
    QString lianshang = QStringLiteral("0"); // 连上节数
    QString youxian;                         // 优先级 as shown (the priority rule keeps it a number)
    bool lianpai = false;                    // 是否连排
};

// A stored restriction: its text and further fields.
struct Stored {
    QString bpkj;
    Fields fields;
};

// The first row of the entity in the model (the one the scheduler reads).
// NULL fields read as empty text (是否连排 as unticked).
std::optional<Stored> ReadStored(db::Connection& cnn, Entity e, const QString& entityId, const QString& xnId);

// What the fields show for an entity without a row.
Fields EmptyFields(Entity e);

// The priority rule of the box 优先级: the number its text begins with, and
// "1000" for 0 (an empty text, letters, "00" and "-" are 0).
QString PriorityText(const QString& text);

// Course limits must be empty or a whole number of 0 or more.
bool FieldsValid(Entity e, const Fields& f);

// Saves the restriction of one entity with the save rule of Bpkj.h.
// The priority is stored as the priority rule gives it.
SaveEffect SaveEntity(db::Connection& cnn, Entity e, const QString& entityId, const QString& xnId,
                      const QString& bpkj, const Fields& f);

// 确定 of the restrictions window on one tab: what the tab shows.
struct Entry {
    int listed = 0;                  // rows in the tab's list
    std::vector<ListedRow> selected; // the selected rows (names as listed)
    QString bpkj;                    // the period grid's text
    Fields fields;
};
// model is the model to save into, or why there is none. Refused with
// SelectFirstText(e) when the list is empty or no row is selected; with the
// invalid-data text (focus txtBs, or txtLsJs when 同时排班数 is fine) when a
// course limit is refused; with the model's refusal (week::NoModel) when
// there is no model. Otherwise every selected entity gets the restriction,
// all in one write that first checks that the model and each entity are
// still stored: when one is gone nothing is written and the result is Gone,
// naming it (db::GoneText). Done says "操作成功" once the rows are written.
sys::Status SaveSelected(db::Connection& cnn, Entity e, const sys::Result<week::ModelTarget>& model,
                         const Entry& entry);

// Deletes every row of the entity's setting table, of every model.
void ClearAll(db::Connection& cnn, Entity e);

} // namespace restriction
