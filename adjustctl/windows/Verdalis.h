#pragma once
#include "ui/WindowsOnly.h"
// The adjustment control Verdalis: the week of one class (left) and of one
// teacher (right) with their remaining plan rows; a right click on a lesson
// shows where it may go, a left-button drag moves or swaps it, a click on a
// plan item and then on a usable cell places one of its lessons, and the 删除
// buttons remove the analysed lesson. Every change is written to kcb at once,
// over what the control shows only: when another program changed those
// lessons meanwhile, nothing is written and the control reads the timetable
// again. Brought forward or shown, it catches up with what others wrote.
// Where a lesson may go is decided by the rules of Placement.h; the control
// gathers their facts and paints their verdicts.
#include "adjustctl/AdjustData.h"
#include "adjustctl/Placement.h"
#include "adjustctl/VerdalisInterface.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class QTreeWidgetItem;

namespace ui {
class ListView;
using ListItem = QTreeWidgetItem;
} // namespace ui

// Design colours of the control's surface, 0xBBGGRR; 0x800000nn is system
// colour nn. The cells' colours are the core's (adjust::Colour).
namespace vcolor {
constexpr qint64 WindowText = 0x80000008;
constexpr qint64 WindowFrame = 0x80000009;
} // namespace vcolor

// A control placed in twips inside its frame.
void PlaceTw(QWidget* w, int left, int top, int width, int height);

// One cell of a week grid: a label that keeps its lesson, its caption and
// its mark as state and shows them. The properties show the lesson key as
// its Tag text and the colours as 0xBBGGRR numbers.
class GridCell : public QLabel {
    Q_OBJECT
    Q_PROPERTY(qint64 BackColor READ BackColor)
    Q_PROPERTY(qint64 ForeColor READ ForeColor)
    Q_PROPERTY(QString Tag READ Tag)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(int Weekday READ Weekday)
    Q_PROPERTY(int Index READ Index)
    Q_PROPERTY(bool ClassGrid READ ClassGrid)
    Q_PROPERTY(int LeftTw READ LeftTw)
    Q_PROPERTY(int TopTw READ TopTw)
    Q_PROPERTY(int WidthTw READ WidthTw)
    Q_PROPERTY(int HeightTw READ HeightTw)
  public:
    GridCell(QWidget* parent, adjust::GridKind grid, int weekday, int index);

    qint64 BackColor() const { return static_cast<qint64>(adjust::BackColour(mark_)); }
    qint64 ForeColor() const { return static_cast<qint64>(fore_); }
    QString Tag() const { return key_.Text(); }
    const QString& Caption() const { return caption_; }
    int Weekday() const { return weekday_; }
    int Index() const { return index_; }
    bool ClassGrid() const { return grid_ == adjust::GridKind::Class; }

    adjust::GridKind Grid() const { return grid_; }
    adjust::Slot Slot() const { return {weekday_, index_ + 1}; }
    adjust::CellMark Mark() const { return mark_; }
    void SetMark(adjust::CellMark m);
    void SetFore(adjust::Colour c);
    // The lesson shown; an empty key for a free cell.
    const adjust::LessonKey& Key() const { return key_; }
    bool HoldsLesson() const { return !key_.Empty(); }
    void SetKey(const adjust::LessonKey& k) { key_ = k; }
    void SetCaption(const QString& c);

    int LeftTw() const { return l_; }
    int TopTw() const { return t_; }
    int WidthTw() const { return w_; }
    int HeightTw() const { return h_; }
    void SetTw(int left, int top, int width, int height);

  private:
    adjust::GridKind grid_;
    int weekday_, index_;
    adjust::CellMark mark_ = adjust::CellMark::Plain;
    adjust::Colour fore_ = adjust::Colour::Black;
    adjust::LessonKey key_;
    QString caption_;
    int l_ = 0, t_ = 0, w_ = 0, h_ = 0;
};

// A straight line between two points of its parent, in twips.
class LineItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Y1 READ Y1)
    Q_PROPERTY(int Y2 READ Y2)
  public:
    LineItem(QWidget* parent, int x1, int y1, int x2, int y2, qint64 colour);
    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int x1_, y1_, x2_, y2_;
    qint64 colour_;
};

class Verdalis : public QWidget, public _Verdalis {
    Q_OBJECT
    Q_INTERFACES(_Verdalis)
  public:
    explicit Verdalis(QWidget* parent = nullptr);
    ~Verdalis() override;
    static int LiveInstances();

    // ---- _Verdalis -------------------------------------------------------------
    Q_INVOKABLE QString CreateGUID() override;
    Q_INVOKABLE QString CreateGUIDEx() override;
    Q_INVOKABLE QVariant QvIni(db::Connection* DB_Conn, const QString& S_Xn, const QString& S_Xq,
                               const QString& S_PkName, QObject* S_Form, qint16 S_DataType) override;

  private:
    using GridKind = adjust::GridKind;
    struct SideLook;
    static const SideLook& sideLook(bool classSide);

    // ---- the routines of the control ------------------------------------------------
    void BuildGrids();
    static QString PeriodNumeral(int n);
    void ClearGrid(GridKind kind);
    void PaintGrid(GridKind kind, adjust::CellMark back, const QString& markId, adjust::Colour markColour);
    void LoadTimetable(GridKind kind);
    void LoadPlanList(ui::ListView* list, const QString& id);
    // The analysis of a lesson in the grid of kind: a placed one (its slot)
    // or one of a plan item (no slot).
    void AnalyseLesson(const adjust::LessonKey& key, const std::optional<adjust::Slot>& slot, GridKind kind);
    void SelectCounterpart(GridCell* cell, QComboBox* combo, GridKind kind);
    void CellClick(GridCell* cell);
    void CellDragOver(GridCell* cell);
    void CellDragDrop(GridCell* cell);
    void HandleDrop(GridCell* target, GridKind kind);

    // surface
    void buildSurface();
    void buildSide(bool classSide);
    void placeBelow(GridCell* now, GridCell* previous);
    std::vector<GridCell*>& column(GridKind kind, int weekday) {
        return cells_[kind == GridKind::Class ? 0 : 1][weekday - 1];
    }
    GridCell* newCell(GridKind kind, int weekday, int index);
    GridCell* cellAt(const QPoint& globalPos) const;

    // selection
    void fillCombo(const QString& fields, const QString& table, const QString& condition,
                   const db::Params& params, QComboBox* box, const QString& orderBy);
    bool selectItem(QComboBox* box, int index);
    void cmbJbClick();
    void cmbNjClick();
    void cmbBjClick();
    void cmbJsClick();
    void txtJmEnter();
    QString selectedId(GridKind kind) const;

    // plan lists
    void setupPlanColumns(ui::ListView* list);
    void planItemClick(ui::ListView* list);
    static adjust::LessonKey planKey(const ui::ListItem* it);

    // drops and deletion
    void insertLesson(GridCell* target, GridKind kind);
    void moveLesson(GridCell* target, GridKind kind);
    void deleteAnalysed(GridKind kind);
    bool pause(int ms);

    // catching up with the database
    // Loads both grids and both plan lists again for the selected class and
    // teacher, painted white (no analysis in force).
    void Reload();
    // Reloads when the database changed since the control last read it all
    // (by another program, or outside the control's own writes).
    void CatchUp();
    // True when nothing was written since the control last read it all: the
    // mark is taken again after an own write that finds it so.
    bool upToDate();
    void ownWriteDone(bool wasUpToDate);
    // A refused write: the grids and lists are read again, then the reason is told.
    void refusedWrite(const QString& why);

    // host locking and error reporting
    void lockHost();
    void unlockHost();
    void trap(const std::function<void()>& f);

    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // members shared by the routines (names as the control's design has them)
    db::Connection* DB_Conn = nullptr;
    QString S_Xn, S_Xq, S_PkName, S_XnId;
    QPointer<QWidget> S_Form;
    qint16 S_DataType = 0;
    QStringList BjIds, JsIds;
    std::vector<db::Variant> JsJm;
    bool DragArmed = false;
    QPointer<GridCell> DragSrc;
    int Kjs = 0;
    school::WeekShape week_; // the model's teaching days and periods

    // controls
    QGroupBox *Frame1 = nullptr, *frame = nullptr, *FrajxjhBj = nullptr, *Frajxjhjs = nullptr;
    QComboBox *cmbJb = nullptr, *cmbNj = nullptr, *cmbBj = nullptr, *cmbJs = nullptr;
    QLineEdit* txtJm = nullptr;
    QCheckBox *chkJs = nullptr, *chkKcBj = nullptr, *chkBj = nullptr, *chkKcJs = nullptr;
    QPushButton *cmdDelBj = nullptr, *cmdDeljs = nullptr;
    QFrame *FraBj = nullptr, *FraJs = nullptr, *NFraBj = nullptr, *NFraJs = nullptr;
    QPushButton *cBj = nullptr, *eBj = nullptr, *CJs = nullptr, *eJs = nullptr;
    ui::ListView *lstBj = nullptr, *lstJs = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    std::vector<QLabel*> Lab, LabJs;
    std::vector<LineItem*> L, LJs;

    std::array<std::array<std::vector<GridCell*>, school::kDaysOfWeek>, 2> cells_;
    QStringList planKeys_;
    int fraHeightTw_[2] = {6255, 6255};
    // the drag in progress: pressed on a cell, the cell last passed over
    bool dragging_ = false;
    QPointer<GridCell> hover_;
    QPointer<GridCell> rightPressed_;
    int locks_ = 0;
    // the classes and teachers whose lessons outside the week were reported
    QSet<QString> toldOutside_;
    // the restriction texts whose form was warned about
    QSet<QString> toldRules_;
    // the database's change mark when the control last read it all
    db::Connection::ChangeMark seen_;
    // a drop in progress (its animation lets events through)
    bool dropping_ = false;
};
