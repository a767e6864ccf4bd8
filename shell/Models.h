#pragma once
// Scheduling models (table sz_xn): the rules of the model editor and the
// model chooser, free of widgets. Dates are kept as "yyyy-MM-dd" text.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace models {

// The stored date form.
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
QString DateText(const QDate& d);
// Reads a stored date ("yyyy-MM-dd"; a few older forms are also read);
// an invalid QDate when the text is no date.
QDate ParseDate(const QString& text);

// The seven school years offered by the editor, newest first: for today's
// year Y, "(Y+3)-(Y+4)" down to "(Y-3)-(Y-2)".
QStringList SchoolYears(const QDate& today);

// One row of sz_xn.
struct Model {
    QString id, xn, xq, name, kxsj, fjsj;
};

// What the editor's fields hold when 确定 is pressed.
struct ModelFields {
    QString xn;   // 学年
    QString xq;   // 学期
    QString name; // 排课名称 as typed (trimmed before it is checked and stored)
    QDate kxsj;   // 开学时间
    QDate fjsj;   // 放假时间
};

// The editor's mode, following its list's selected item.
enum class EditMode {
    NoSelection, // nothing selected: 确定 stops after the field checks
    Add,         // the placeholder row is selected
    Change,      // a model row is selected
};

// The refusal of dates out of order (开学时间 not before 放假时间).
inline const QString kDatesOutOfOrder = QStringLiteral("对不起,日期有误! 开学时间必须小于放假时间!");

// How a message names a model: 排课模型“2027春季”（2026-2027学年 第2学期）.
QString ModelName(const QString& xn, const QString& xq, const QString& name);

// Runs the editor's 确定: the field checks, then in adding or changing mode the
// date test and the duplicate test (changes exclude the row itself), the
// question before a change (confirmChange returns true for Yes), and the
// insert or update. Refused with the rule's message, or without a word when
// nothing is selected or the change is not confirmed; done with "添加成功" or
// "更新成功" and the id of the added or changed model. The current model,
// renamed, stays the current model. The write checks, in its transaction,
// that a model changed is still there and that no other model has the names
// meanwhile: a model deleted since the window showed it (shownName, as
// ModelName names it; the fields' names when empty) is refused as gone
// (sys::Result::Gone, db::GoneText), writing nothing, before the question
// when it is gone by then. Database errors are thrown (db::DbError).
sys::Result<QString> SaveModel(db::Connection& cnn, EditMode mode, const QString& rowId, const ModelFields& f,
                               const std::function<bool()>& confirmChange,
                               const QString& shownName = QString());

// 删除 of the model shown (shownName as ModelName names it): refused as gone,
// deleting nothing, when it is no longer there. No model is current any more
// when it was the current model.
sys::Status DeleteModel(db::Connection& cnn, const QString& id, const QString& shownName);

// True when a model other than exceptId has these three names (names compare
// trimmed and without regard to letter case, as the database compares text).
bool IsDuplicate(db::Connection& cnn, const QString& xn, const QString& xq, const QString& name,
                 const QString& exceptId = QString());

// ---- the chooser -----------------------------------------------------------------------
// One row of the chooser's list: a header per 学年 and 学期, then the models.
struct ChooserRow {
    bool header = false;
    QString text; // header: "<学年>学年，第<学期>学期"; model: "    name\t kxsj\t fjsj"
    QString tag;  // header: ""; model: "学年\t学期\tid"
};
QList<ChooserRow> ChooserRows(db::Connection& cnn);

// Makes the model of a chooser row (its tag as built by ChooserRows) the
// current model: its names as stored now, and DlgOk; false (nothing set) for
// a header row, an empty tag or a model deleted meanwhile.
bool ChooseModel(db::Connection& cnn, const QString& tag);

} // namespace models
