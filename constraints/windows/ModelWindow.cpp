/*
 * Keeps a constraint window tied to one model, known by its id, and decides whenever the window is
 * activated or a handler starts whether the current model is still that one. followModel makes
 * that decision; Follow and showsCurrentModel only turn its ModelCheck into a bool or a message.
 * takeModel resets shownId_, missing_ and declined_ before loadModel runs reload(). The saved
 * state is a ui::ShownInput over editState, so markSaved and markAllSaved must run only once the
 * widgets show what is stored. Tell and PickReplacesMarks are free helpers the windows use to
 * report save outcomes and to guard list picks.
 */
#include "constraints/windows/ModelWindow.h"

#include "shell/Globals.h"
#include "shell/windows/ListSort.h"

#include "constraints/WeekStructure.h"
#include "db/Write.h"
#include "ui/Forms.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace kit {

void Tell(QWidget* window, const sys::Status& outcome, int icon) {
    if (outcome.gone()) {
        ui::MsgBox(outcome.message(), ui::vbExclamation, kWarn);
        return;
    }
    ui::MsgBox(outcome.message(), icon, outcome.focus() == week::kModelFocus ? kWarn : kTip);
    // Successes, and refusals that name no box, end here after the message.
    if (!outcome.refused() || outcome.focus().isEmpty()) return;
    // "name(i)": member i of the control array of that name, in the order made
    static const QRegularExpression member(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    // Example: the focus "txtSw(3)" captures "txtSw" and "3" and takes the fourth QLineEdit of
    // that name among the window's children, while a plain "txtJs" falls to findChild.
    // QList::value gives null for an index past the end, hence the check below.
    const QRegularExpressionMatch m = member.match(outcome.focus());
    QLineEdit* box = m.hasMatch()
                         ? window->findChildren<QLineEdit*>(m.captured(1)).value(m.captured(2).toInt())
                         : window->findChild<QLineEdit*>(outcome.focus());
    if (box) {
        box->setFocus();
        box->selectAll();
    }
}

void PickReplacesMarks(ui::ListView* list, std::function<bool()> unsaved, std::function<void()> drop) {
    list->SetPickReplacesInput(std::move(unsaved), std::move(drop));
    // The keep rule is checked at each pick, and it holds only while the list shows no row.
    list->SetPickKeepsInput([list](QTreeWidgetItem*) { return list->ShowsNothing(); });
}

ModelWindow::ModelCheck ModelWindow::followModel() {
    if (asking_) return ModelCheck::Same; // activated again while the question is open
    const sys::Result<school::Model> current = CurrentModel();
    // With no current key at all, the id below is empty, so a window that shows a model moves to
    // showing none. A non-empty key that finds nothing stops here.
    if (!current && !CurrentModelKey().IsEmpty()) return ModelCheck::Same;
    const QString id = current ? current.value().id : QString();
    // Back on the shown model, any earlier refusal no longer applies, and the labels are refreshed
    // in case the model was renamed.
    if (id == shownId_) {
        declined_.reset();
        if (current) showNames(current.value());
        return ModelCheck::Same;
    }
    // The user is not asked again about a model already declined, so repeated activations stay
    // quiet until the current model changes.
    if (declined_ == id) return ModelCheck::Kept;
    if (!Unsaved()) {
        loadModel();
        return ModelCheck::Reloaded;
    }
    // The flag is set around the modal question because closing the dialog reactivates the window,
    // which would enter followModel again.
    asking_ = true;
    const bool discard = ui::AskBeforeLoss(kDiscardQuestion, ui::vbQuestion, kCaution);
    asking_ = false;
    if (!discard) {
        declined_ = id;
        return ModelCheck::Kept;
    }
    loadModel();
    return ModelCheck::Discarded;
}

bool ModelWindow::Follow() {
    const ModelCheck c = followModel();
    return c == ModelCheck::Reloaded || c == ModelCheck::Discarded;
}

void ModelWindow::takeModel() {
    if (!tracking_) {
        tracking_ = true;
        input_ = ui::ShownInput([this] { return editState(); });
        ui::CloseOnEscape(this, [this] { return Unsaved(); });
    }
    const sys::Result<school::Model> current = CurrentModel();
    shownId_ = current ? current.value().id : QString();
    missing_ = current ? QString() : current.message();
    declined_.reset();
    markAllSaved();
}

void ModelWindow::loadModel() {
    takeModel();
    // While loading_ is set, Unsaved() is false, so list clicks fired by the refill ask nothing.
    loading_ = true;
    try {
        reload();
    } catch (...) {
        loading_ = false;
        markAllSaved(); // what was loaded before the error is what the window shows
        // The error goes on to the caller's ui::Guard.
        throw;
    }
    loading_ = false;
    markAllSaved();
}

// Discarded tells nothing, because the user has just agreed to the reload.
bool ModelWindow::showsCurrentModel() {
    switch (followModel()) {
    case ModelCheck::Same:
        return true;
    case ModelCheck::Reloaded:
        ui::MsgBox(kModelChanged, ui::vbInformation, kTip);
        break;
    case ModelCheck::Discarded:
        break;
    case ModelCheck::Kept:
        ui::MsgBox(kModelKept, ui::vbInformation, kTip);
        break;
    }
    return false;
}

sys::Result<week::ModelTarget> ModelWindow::modelToSave() const {
    using R = sys::Result<week::ModelTarget>;
    const sys::Result<school::Model> current = CurrentModel();
    if (current) return R::Done({current.value().id, school::ModelName(current.value().key)});
    // the names find nothing: the model shown deleted by another program (a
    // model this program deletes is no longer current), or renamed there
    const school::ModelKey key = CurrentModelKey();
    // Gone is reported only when a model was shown, no changes were kept, a current key exists and
    // the shown id is no longer in the database. Otherwise the error from CurrentModel passes
    // through.
    if (!shownId_.isEmpty() && !declined_ && !key.IsEmpty() && !school::ModelExists(Cnn, shownId_))
        return R::Gone(db::GoneText(school::ModelName(key)));
    return R::From(current);
}

sys::Result<QString> ModelWindow::shownModel() const {
    // missing_ is the message that takeModel kept when no model was found.
    if (shownId_.isEmpty()) return sys::Result<QString>::Refused(missing_);
    return sys::Result<QString>::Done(shownId_);
}

sys::Result<school::WeekShape> ModelWindow::modelWeek() const {
    const sys::Result<QString> id = shownModel();
    if (!id) return sys::Result<school::WeekShape>::From(id);
    return school::ReadWeekShape(Cnn, id.value());
}

// Parts are keyed by their index as text, matching their positions in editState.
void ModelWindow::markSaved(int part) {
    input_.Mark(QString::number(part));
}

void ModelWindow::markAllSaved() {
    input_.Mark();
}

} // namespace kit
