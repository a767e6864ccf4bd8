#include "shell/windows/ListFill.h"

#include "shell/Globals.h"
#include "db/Recordset.h"
#include "school/NameOrder.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QScopeGuard>
#include <QSignalBlocker>

bool IsPlaceholder(const ui::ListItem* it) {
    return it && ui::ListView::TagText(it) == kPlaceholderTag;
}

bool AskChangeRecord() {
    return ui::AskBeforeLoss(kChangeRecordQuestion, ui::vbQuestion, QStringLiteral("提示"));
}

void IniLstTitle(ui::ListView* SS_Lst, const QString& SS_TBname) {
    const QStringList names = ListColumns(Cnn, SS_TBname);
    SS_Lst->ClearColumns();
    for (const QString& n : names)
        SS_Lst->AddColumn(n);
}

namespace {
// One row of the recordset as a list item: text field 1, tag field 0, the
// sub-items the fields after them (where a sorted list places it).
ui::ListItem* addRow(ui::ListView* lstinfo, const db::Recordset& rs) {
    QStringList texts;
    for (int i = 1; i < rs.FieldCount(); ++i)
        texts << rs[i].toString();
    return lstinfo->AddItem(texts, rs[0].toString());
}
} // namespace

void viewlst(const cond::Where& SS_SQL, const QString& S_SQL, ui::ListView* lstinfo, ViewlstOption option,
             ViewlstHighlight highlight) {
    if (!lstinfo) return;
    ui::Guard(
        [&] {
            const bool headers = option == ViewlstOption::CodeTable || option == ViewlstOption::ModelEditor ||
                                 option == ViewlstOption::HeadersFirst;
            if (headers) IniLstTitle(lstinfo, S_SQL);
            // a master table's rows in the one order of names
            db::Recordset rs = ListRows(Cnn, S_SQL, SS_SQL.Sql(), {}, school::RecordOrderBy(S_SQL));
            lstinfo->ClearItems();
            if (option == ViewlstOption::Checked) lstinfo->SetCheckboxes(true);
            {
                // painted again when the rows are in, also when a row fails
                lstinfo->setUpdatesEnabled(false);
                const auto paint = qScopeGuard([lstinfo] { lstinfo->setUpdatesEnabled(true); });
                for (; !rs.Eof(); rs.MoveNext()) {
                    ui::ListItem* it = addRow(lstinfo, rs);
                    if (option == ViewlstOption::Checked) {
                        const QSignalBlocker quiet(lstinfo); // checking by the fill is no user's check
                        ui::ListView::SetChecked(it, true);
                    }
                }
            }
            const QColor red(255, 0, 0);
            if (option == ViewlstOption::CodeTable) {
                ui::ListItem* ph = lstinfo->AddItem(kPlaceholderText, kPlaceholderTag);
                ui::ListView::SetForeColor(ph, 0, red);
            } else if (option == ViewlstOption::ModelEditor) {
                const bool hadRows = lstinfo->Count() > 0;
                ui::ListItem* ph = lstinfo->AddItem(kPlaceholderText, kPlaceholderTag);
                for (int k = 1; k <= 4; ++k) {
                    lstinfo->SetSubItem(ph, k, QStringLiteral("--"));
                    // the "--" cells are red, except when the placeholder is the
                    // only (and so the selected) row, whose cells end black
                    ui::ListView::SetForeColor(ph, k, hadRows ? red : QColor(Qt::black));
                }
                ui::ListView::SetForeColor(ph, 0, red);
            }
            // the first row is highlighted and so shown (its click is raised);
            // a list of ticked rows is picked from by its ticks and
            // highlights none
            if (option == ViewlstOption::Checked || highlight == ViewlstHighlight::None)
                lstinfo->SetSelectedItem(nullptr);
            else
                lstinfo->SelectFirst();
        },
        ui::WarnTitle, ui::vbInformation);
}

void AppendRows(const QString& S_SQL, const QStringList& ids, ui::ListView* lstinfo) {
    if (!lstinfo) return;
    for (const QString& id : ids) {
        db::Recordset rs = ListRows(Cnn, S_SQL, QStringLiteral("id = ?"), {id});
        if (!rs.Eof()) addRow(lstinfo, rs);
    }
}

void CheckAllItems(int flag, QTreeWidget* list) {
    if (!list || list->topLevelItemCount() == 0) return;
    const Qt::CheckState st = flag == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, st);
}
