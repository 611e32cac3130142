/*
 * Carries changes between a table and a grid in both directions without letting them circle. A
 * change in the table arrives at tableChanged(), which resets the model and then emits
 * currentMoved, from which showRows() sets the grid's selection. A pick in the grid goes through
 * moveFromGrid() to the table, and the notice that comes back only refreshes cells. The table is
 * reached through the closures of RowsSource and must outlive the model.
 */
#include "enrol/shared/rows_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace enrol {

RowsModel::RowsModel(RowsSource source, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)), columns_(std::move(columns))
{
    subscription_ = source_.subscribe([this] { tableChanged(); });
}

RowsModel::~RowsModel()
{
    // The listener holds this model's address; left subscribed, the table would call into a
    // destroyed object.
    source_.unsubscribe(subscription_);
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source_.size();
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    // The table's at() checks no bounds, so a line past the rows now shown has to stop here.
    if (!index.isValid() || index.row() >= source_.size() || index.column() >= columnCount())
        return {};
    return columns_[index.column()].value(index.row(), role);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount())
        return {};
    return columns_[section].title;
}

void RowsModel::setAttached(bool attached)
{
    attached_ = attached;
    // Changes made while detached were not passed on, so the grid is reset as a whole.
    if (attached)
        tableChanged();
}

void RowsModel::moveFromGrid(int line)
{
    // moveTo() posts a pending edit even when the line stays the same; picking the current line
    // again must not do that.
    if (line == source_.currentIndex())
        return;
    followingGrid_ = true;
    source_.moveTo(line);
    followingGrid_ = false;
}

void RowsModel::tableChanged()
{
    if (!attached_)
        return;
    if (followingGrid_) {
        // The grid has its line already; a posted edit may still have changed what it shows.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // A reset drops the grid's selection, so currentMoved has to come after it to set the
    // selection again.
    beginResetModel();
    endResetModel();
    emit currentMoved(source_.currentIndex());
}

void showRows(QTableView& grid, RowsModel& model)
{
    grid.setModel(&model);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
    grid.horizontalHeader()->setStretchLastSection(true);

    const auto select = [&grid, &model](int line) {
        // Blocked so that a line set from the table is not taken for the user's pick.
        const QSignalBlocker quiet(grid.selectionModel());
        if (line < 0)
            grid.selectionModel()->clear();
        else
            grid.selectionModel()->setCurrentIndex(model.index(line, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QObject::connect(&model, &RowsModel::currentMoved, &grid, select);
    // The selection model exists only since setModel() above; another setModel() on this grid
    // would bring a new one without this connection.
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [&model](const QModelIndex& current) {
                         if (current.isValid())
                             model.moveFromGrid(current.row());
                     });
    select(model.source().currentIndex());
}

}  // namespace enrol
