#pragma once

#include "progress/ProgressQueries.h"

#include <QAbstractTableModel>
#include <QList>

namespace numbrook {

// The chosen pupil's sessions for a table view, over the rows the progress reader delivered:
// it never reads the history itself. Times show in local time. A click on a column's header
// asks for the rows in another order (sortRequested); they come back through setRows.
class SessionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Column = SessionColumn;
    using enum SessionColumn;

    explicit SessionTableModel(QObject* parent = nullptr);

    // The first batch of a read replaces the rows shown, each later one adds to them.
    void setRows(QList<SessionRow> rows);
    void addRows(QList<SessionRow> rows);
    const SessionRow& row(int index) const { return rows_.at(index); }

    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

Q_SIGNALS:
    void sortRequested(int column, Qt::SortOrder order);

private:
    QList<SessionRow> rows_;
    int sortColumn_ = kFinished;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

} // namespace numbrook
