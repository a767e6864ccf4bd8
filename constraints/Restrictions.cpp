/*
 * Maps each restriction entity (course, teacher, class) to its tables, captions and key column,
 * reads an entity's first stored setting row in a model, and saves or clears settings.
 * SaveSelected checks the entry in a fixed order (selection, course fields, model) before anything
 * is written. Inside one db::Write it then requires the model and each selected entity, and calls
 * SaveEntity for each, which builds the entity's extra columns and hands them to SaveRestriction.
 * ReadStored and SaveEntity both pass the priority through PriorityText, so the shown and stored
 * forms agree.
 */
#include "constraints/Restrictions.h"

#include "constraints/WeekStructure.h"
#include "masterdata/MasterRecords.h"
#include "school/Week.h"
#include "db/Recordset.h"
#include "db/Write.h"

namespace restriction {

// Any tab other than 0 or 1, including negatives or 3, yields Class.
Entity EntityOfTab(int tab) {
    return tab == 0 ? Entity::Course : tab == 1 ? Entity::Teacher : Entity::Class;
}

// Class is handled after the switch, not by a default, so every path returns and an out-of-range
// cast value also gets the class result.
QString MasterTable(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("info_kc");
    case Entity::Teacher:
        return QStringLiteral("info_js");
    case Entity::Class:
        break;
    }
    return QStringLiteral("info_bj");
}

QString SettingTable(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("sz_kc");
    case Entity::Teacher:
        return QStringLiteral("sz_js");
    case Entity::Class:
        break;
    }
    return QStringLiteral("sz_bj");
}

RestrictionTable TableOf(Entity e) {
    switch (e) {
    case Entity::Course:
        return RestrictionTable::Course;
    case Entity::Teacher:
        return RestrictionTable::Teacher;
    case Entity::Class:
        break;
    }
    return RestrictionTable::Class;
}

QString TabCaption(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("学科设置");
    case Entity::Teacher:
        return QStringLiteral("教师设置");
    case Entity::Class:
        break;
    }
    return QStringLiteral("班级设置");
}

QString SelectFirstText(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("请先选择学科!");
    case Entity::Teacher:
        return QStringLiteral("请先选择教师!");
    case Entity::Class:
        break;
    }
    return QStringLiteral("请先选择班级!");
}

QString ClearQuestion(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("真的要清空全部学科设置数据么？");
    case Entity::Teacher:
        return QStringLiteral("真的要清空全部教师设置数据么？");
    case Entity::Class:
        break;
    }
    return QStringLiteral("真的要清空全部班级设置数据么？");
}

QString EntityName(Entity e, const QString& name) {
    switch (e) {
    case Entity::Course:
        return MasterRecordName(::MasterTable::Courses, name);
    case Entity::Teacher:
        return MasterRecordName(::MasterTable::Teachers, name);
    case Entity::Class:
        break;
    }
    return MasterRecordName(::MasterTable::Classes, name);
}

namespace {
QString keyOf(Entity e) {
    switch (e) {
    case Entity::Course:
        return QStringLiteral("kc_id");
    case Entity::Teacher:
        return QStringLiteral("js_id");
    case Entity::Class:
        break;
    }
    return QStringLiteral("bj_id");
}
} // namespace

// Table and key names are built in by arg from the fixed mappings, while the ids are bound; "order
// by rowid limit 1" takes the earliest row when an entity has several.
std::optional<Stored> ReadStored(db::Connection& cnn, Entity e, const QString& entityId,
                                 const QString& xnId) {
    db::Recordset rs =
        cnn.Query(QStringLiteral("select * from %1 where %2=? and xn_id=? order by rowid limit 1")
                      .arg(SettingTable(e), keyOf(e)),
                  {entityId, xnId});
    if (rs.Eof()) return std::nullopt;
    Stored s;
    s.bpkj = rs["不排课节"].toString();
    switch (e) {
    case Entity::Course:
        s.fields.tongshi = rs["同时排班数"].toString();
        s.fields.lianshang = rs["连上节数"].toString();
        // A stored 0, empty or non-numeric priority reads back as the no-limit text, the same form
        // the box shows.
        s.fields.youxian = PriorityText(rs["优先级"].toString());
        break;
    case Entity::Teacher:
        // A NULL 是否连排 reads as 0 through toInt, so it shows unticked.
        s.fields.lianpai = rs["是否连排"].toInt() != 0;
        break;
    case Entity::Class:
        break;
    }
    return s;
}

Fields EmptyFields(Entity e) {
    Fields f;
    // Only courses show a priority; passing "0" makes an entity without a row show the no-limit
    // text instead of an empty box.
    if (e == Entity::Course) f.youxian = PriorityText(QStringLiteral("0"));
    return f;
}

// The leading number decides: "12abc" gives 12 and shows "12", while "", "-" or "00" give 0 and
// show school::NoLimitText.
QString PriorityText(const QString& text) {
    const double v = db::Val(text);
    return v == 0 ? school::NoLimitText() : db::NumberText(v);
}

// Teachers and classes have no typed limits, so they always pass.
bool FieldsValid(Entity e, const Fields& f) {
    if (e != Entity::Course) return true;
    return week::IsCountOrEmpty(f.tongshi) && week::IsCountOrEmpty(f.lianshang);
}

namespace {
// Blank text is stored as NULL, otherwise as a whole number: " 3 " becomes 3. FieldsValid has
// already checked that it is digits only.
db::Variant countValue(const QString& t) {
    const QString s = t.trimmed();
    return s.isEmpty() ? db::Variant() : db::Variant(static_cast<int64_t>(s.toLongLong()));
}
} // namespace

SaveEffect SaveEntity(db::Connection& cnn, Entity e, const QString& entityId, const QString& xnId,
                      const QString& bpkj, const Fields& f) {
    std::vector<RestrictionField> others;
    switch (e) {
    // A class gets no extra columns, so only its period text is saved.
    case Entity::Course:
        others = {{QStringLiteral("同时排班数"), countValue(f.tongshi)},
                  {QStringLiteral("连上节数"), countValue(f.lianshang)},
                  {QStringLiteral("优先级"), db::Variant(PriorityText(f.youxian))}};
        break;
    case Entity::Teacher:
        others = {{QStringLiteral("是否连排"), db::Variant(int64_t(f.lianpai ? 1 : 0))}};
        break;
    case Entity::Class:
        break;
    }
    return SaveRestriction(cnn, TableOf(e), entityId, xnId, bpkj, others);
}

sys::Status SaveSelected(db::Connection& cnn, Entity e, const sys::Result<week::ModelTarget>& model,
                         const Entry& entry) {
    // nothing to save onto: a save that writes nothing never says it saved
    if (entry.listed == 0 || entry.selected.empty()) return sys::Status::Refused(SelectFirstText(e));
    // When 同时排班数 passes, the failing field must be 连上节数, so focus goes to txtLsJs. With tongshi
    // "x" and lianshang "2", focus goes to txtBs.
    if (!FieldsValid(e, entry.fields))
        return sys::Status::Refused(week::kInvalidData, week::IsCountOrEmpty(entry.fields.tongshi)
                                                            ? QStringLiteral("txtLsJs")
                                                            : QStringLiteral("txtBs"));
    // The model is checked last, so a missing selection or a bad limit is reported even when there
    // is no model.
    if (!model) return week::NoModel(sys::Status::From(model));
    // The model is required before any row, and each entity before its own save. A gone model or
    // entity ends the write as Gone, naming it, before anything later is saved.
    const sys::Status written = db::Write(cnn, [&] {
        week::RequireModel(cnn, model.value());
        for (const ListedRow& row : entry.selected) {
            db::RequireRecord(cnn, {MasterTable(e), row.id, EntityName(e, row.name)});
            SaveEntity(cnn, e, row.id, model.value().id, entry.bpkj, entry.fields);
        }
    });
    if (!written) return written;
    return sys::Status::Done({}, QStringLiteral("操作成功"));
}

void ClearAll(db::Connection& cnn, Entity e) {
    // There is no xn_id filter, so the rows of every model are deleted.
    cnn.Execute(QStringLiteral("delete from %1").arg(SettingTable(e)));
}

} // namespace restriction
