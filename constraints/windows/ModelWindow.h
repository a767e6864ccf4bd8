#pragma once
#include "ui/WindowsOnly.h"
// What the constraint windows share: the model a window shows, known by its
// id, following the current model on activation without dropping unsaved
// changes unasked, and the message texts. Handlers run through ui::Guard.
#include "constraints/WeekStructure.h"
#include "school/Model.h"
#include "sys/Result.h"
#include "ui/Guard.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "ui/ShownInput.h"
#include "ui/WindowKit.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kit {

inline const QString kTip = QStringLiteral("提示");
inline const QString kWarn = QStringLiteral("警告");
inline const QString kCaution = QStringLiteral("敬告");
// Told when the current model changed while a window was open: the window
// has loaded the new model instead of saving into it.
inline const QString kModelChanged =
    QStringLiteral("当前排课模型已更改，窗口已重新载入新模型的数据，请核对后再保存。");
// Asked (yes: discard) when the current model changed while a window holds
// changes not saved.
inline const QString kDiscardQuestion =
    QStringLiteral("当前排课模型已更改，本窗口中还有未保存的设置。\n"
                   "是否放弃这些设置，载入当前排课模型的数据？\n"
                   "选“否”保留这些设置，窗口仍显示原来的排课模型，不能保存到当前排课模型。");
// Told by 确定 of a window that kept its changes and so still shows the
// model that was current before.
inline const QString kModelKept =
    QStringLiteral("当前排课模型已更改，本窗口显示的仍是原来的排课模型，设置没有保存。"
                   "请在“选择学年学期”中选回原来的排课模型后再保存，或关闭本窗口后重新打开。");

// Shows the message of an outcome with the icon given, under "警告" when the
// model was not found (week::kModelFocus) and "提示" otherwise; a refusal that names a box
// ("name", or "name(i)" for member i of a control array) puts the focus in it
// with its text selected. A record gone (outcome.gone()) is a warning: its
// message with the exclamation icon under "警告", whatever icon is given.
void Tell(QWidget* window, const sys::Status& outcome, int icon);

// The pick question of a restriction window's list, whose marks (grid and
// fields) 确定 gives to every row selected: a pick that would show another
// row over marks not saved asks first (unsaved; 是 gives them up: drop).
// While the list shows no row and the user left none selected, as after a
// save refused because the row shown was deleted meanwhile, the marks belong
// to no row: a pick into that empty selection asks nothing and keeps them for
// the rows picked, so that 确定 saves them there. Its click sees
// list->PickKeptInput() and leaves the marks as they are.
void PickReplacesMarks(ui::ListView* list, std::function<bool()> unsaved, std::function<void()> drop);

// A constraint window. It shows one model, known by its id, so a rename of
// the model changes nothing in it. On activation (and at the head of its
// handlers) it compares that model with the current one; when another model
// became current it loads that one, but first asks whether to discard what
// the user changed and has not saved. Kept changes keep the window on its
// model until the current model changes again. A closed window is discarded.
class ModelWindow : public ui::FollowingWindow {
  public:
    // The id (sz_xn.id) of the model shown; empty when none was found.
    const QString& ShownModelId() const { return shownId_; }
    // True when the window shows changes not loaded from or saved to the
    // database (ui::ShownInput over editState).
    // While the window loads a model nothing it shows is the user's: the load
    // empties fields and grids first, and the lists it fills highlight their
    // first row, whose click asks while the window holds changes (学科设置's
    // course list, over the emptied priority box): no such question comes
    // from a load.
    bool Unsaved() const { return !loading_ && input_.Changed(); }
    // The same for one part of what the user changes (see editState).
    bool Unsaved(int part) const { return !loading_ && input_.Changed(QString::number(part)); }

  protected:
    // Loads the current model when it is another one than shown (asking
    // first when there are unsaved changes); true when it did. Run on
    // activation and at the head of handlers that read the model.
    bool Follow() override;
    // True while the window stays on its model with changes the user chose to
    // keep when another model became current.
    bool keepsChanges() const { return declined_.has_value(); }

    // Takes the current model as the one shown, without loading anything
    // (for a window that loads its parts when they are first shown). The
    // first call, at the end of the window's set-up, also makes every way of
    // closing the window (关闭, the close box, Esc, 退出) ask while it holds
    // changes not saved.
    void takeModel();
    // Takes the current model and shows it: reload(), then everything shown
    // counts as saved.
    void loadModel();

    // Run first by 确定: false, told, when the window does not show the current
    // model (it has loaded it now, or the user kept changes for the old one).
    bool showsCurrentModel();
    // The model a save writes into, found afresh as the current model, or
    // why there is none: Gone, naming it, when the model shown was deleted
    // since (by another program).
    sys::Result<week::ModelTarget> modelToSave() const;
    // The id of the model shown, or why there is none.
    sys::Result<QString> shownModel() const;
    // The week of the model shown, or why it cannot be used.
    sys::Result<school::WeekShape> modelWeek() const;

    // What the user can change, one text per part (a grid, the fields of a
    // tab, ...), as shown now.
    virtual QStringList editState() const = 0;
    // Shows the model taken, dropping whatever is shown (run by loadModel).
    virtual void reload() = 0;
    // Shows the names and dates of the model shown as stored now (after a
    // rename); nothing for a window that shows none.
    virtual void showNames(const school::Model& model) { Q_UNUSED(model); }
    // What a part (or every part) shows now is what is stored.
    void markSaved(int part);
    void markAllSaved();

  private:
    enum class ModelCheck {
        Same,      // the model shown is the current one (or the current names find none)
        Reloaded,  // another model is current, and the window shows it now
        Discarded, // the same, after the user agreed to discard unsaved changes
        Kept,      // the user kept unsaved changes: the window stays on its model
    };
    // Compares the current model with the one shown; see ModelCheck. A
    // current model whose names find no model (deleted or renamed by another
    // program) counts as the same: a save tells why it cannot be found.
    ModelCheck followModel();

    QString shownId_;
    QString missing_;                 // why no model is shown
    std::optional<QString> declined_; // the current model for which unsaved changes were kept
    ui::ShownInput input_;            // over editState, from the first takeModel on
    bool tracking_ = false;
    bool loading_ = false; // loadModel is at work
    bool asking_ = false;
};

} // namespace kit
