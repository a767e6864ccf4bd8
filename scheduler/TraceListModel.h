#pragma once
// The list models behind the scheduler window's trace and failure lists:
// they show the lines a run keeps, taking new lines in batches.
#include "RunReport.h"

#include <QAbstractListModel>
#include <QColor>

// The trace: text, colour (&H number: blue high, red low) and bold.
class TraceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TraceListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void SetSource(const std::vector<TraceLine>* lines) { lines_ = lines; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role) const override;
    // Shows the lines added since the last call; true when there were any.
    bool Sync();
    void Clear();
    QString Text(int row) const { return lines_->at(row).text; }
    static QColor ColourOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

private:
    const std::vector<TraceLine>* lines_ = nullptr;
    int shown_ = 0;
};

class FailureListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FailureListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void SetSource(const QStringList* lines) { lines_ = lines; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool Sync();
    void Clear();
    QString Text(int row) const { return lines_->at(row); }

private:
    const QStringList* lines_ = nullptr;
    int shown_ = 0;
};
