#pragma once
#include "ui/WindowsOnly.h"
// The list models behind the scheduler window's trace and failure lists:
// they show the lines a run keeps, taking new lines in batches.
#include "scheduler/RunReport.h"

#include <QAbstractListModel>
#include <QColor>

// A list model over a container that only grows (or is emptied): Sync shows
// the rows added since the last call.
class GrowingListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : shown_;
    }
    // Shows the lines added since the last call; true when there were any.
    bool Sync();
    void Clear();

  protected:
    virtual int available() const = 0;
    bool shows(const QModelIndex& index) const {
        return index.isValid() && index.row() >= 0 && index.row() < shown_;
    }

  private:
    int shown_ = 0;
};

// The trace: text, colour (&H number: blue high, red low) and bold.
class TraceListModel : public GrowingListModel {
    Q_OBJECT
  public:
    explicit TraceListModel(QObject* parent = nullptr) : GrowingListModel(parent) {}
    void SetSource(const std::vector<TraceLine>* lines) { lines_ = lines; }
    QVariant data(const QModelIndex& index, int role) const override;
    QString Text(int row) const { return lines_->at(row).text; }
    static QColor ColourOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

  private:
    int available() const override { return lines_ ? static_cast<int>(lines_->size()) : 0; }
    const std::vector<TraceLine>* lines_ = nullptr;
};

class FailureListModel : public GrowingListModel {
    Q_OBJECT
  public:
    explicit FailureListModel(QObject* parent = nullptr) : GrowingListModel(parent) {}
    void SetSource(const QStringList* lines) { lines_ = lines; }
    QVariant data(const QModelIndex& index, int role) const override;
    QString Text(int row) const { return lines_->at(row); }

  private:
    int available() const override { return lines_ ? static_cast<int>(lines_->size()) : 0; }
    const QStringList* lines_ = nullptr;
};
