#pragma once

// A grid over a RowTable: it shows the rows that the table's filter lets through, follows the table's current row and
// moves it when the user picks another line.

#ifndef Q_MOC_RUN  // moc cannot read concepts
#include "enrol/shared/row_table.h"
#endif

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace enrol {

/// What a grid needs of a table, whatever its rows.
struct RowsSource {
    std::function<int()> size;
    std::function<int()> currentIndex;
    std::function<void(int)> moveTo;
    std::function<int(std::function<void()>)> subscribe;
    std::function<void(int)> unsubscribe;
};

class RowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString title;
        /// Of the row shown at that line; Qt::DisplayRole, or another role such as Qt::ForegroundRole.
        std::function<QVariant(int line, int role)> value;
    };

    RowsModel(RowsSource source, std::vector<Column> columns, QObject* parent = nullptr);
    ~RowsModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// While detached, changes of the table reach neither the grid nor its selection.
    void setAttached(bool attached);

    [[nodiscard]] const RowsSource& source() const { return source_; }

    /// The user picked that line of the grid.
    void moveFromGrid(int line);

signals:
    /// The table's current row moved to that line (-1: none).
    void currentMoved(int line);

private:
    void tableChanged();

    RowsSource source_;
    std::vector<Column> columns_;
    int subscription_ = 0;
    bool attached_ = true;
    bool followingGrid_ = false;
};

#ifndef Q_MOC_RUN

/// One column of a grid over rows of that type.
template <class Row>
struct RowColumn {
    QString title;
    std::function<QVariant(const Row&)> text;
    /// Optional: a colour, a font, for the role it answers.
    std::function<QVariant(const Row&, int role)> style;
};

template <class Row>
[[nodiscard]] std::unique_ptr<RowsModel> rowsModel(RowTable<Row>& table, std::vector<RowColumn<Row>> columns)
{
    RowsSource source{
        [&table] { return table.size(); },
        [&table] { return table.currentIndex(); },
        [&table](int line) { table.moveTo(line); },
        [&table](std::function<void()> listener) { return table.subscribe(std::move(listener)); },
        [&table](int number) { table.unsubscribe(number); },
    };
    std::vector<RowsModel::Column> shown;
    for (auto& column : columns) {
        RowsModel::Column made{column.title, {}};
        made.value = [&table, column](int line, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return column.text(table.at(line));
            if (column.style)
                return column.style(table.at(line), role);
            return QVariant();
        };
        shown.push_back(std::move(made));
    }
    return std::make_unique<RowsModel>(std::move(source), std::move(shown));
}

#endif

/// A read-only grid of whole lines over the model, whose selection and the table's current row follow each other.
void showRows(QTableView& grid, RowsModel& model);

}  // namespace enrol
