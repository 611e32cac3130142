#pragma once

#include "contracts/table_box.h"
#include "platform/os/encoding.h"
#include "shell/dialogs/table_search.h"

#include <QDialog>

class QBoxLayout;

namespace shell {

/// A dialog around a grid. A double click chooses a row, and typing searches the focused column.
/// The table must outlive it.
class GridDialog : public QDialog {
protected:
    explicit GridDialog(core::DTable& table);

    [[nodiscard]] contracts::TableBox& grid() { return *grid_; }

    /// The grid is its first item.
    [[nodiscard]] QBoxLayout& column() { return *column_; }

    /// Accepts the dialog, unless the grid is empty.
    void choose();

    void search(const WinText& typed);
    void searchOn();

    /// For when the positions of the table change their meaning.
    void restartSearch() { search_.rewind(); }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void showResult(TableSearch::Result result);

    QBoxLayout* column_;
    contracts::TableBox* grid_ = nullptr;
    TableSearch search_;
};

}  // namespace shell
