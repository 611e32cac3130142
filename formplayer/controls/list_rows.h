#pragma once

#include "kernel/data/tables/memory/memory_table.h"
#include "view/controls.h"

namespace formdesk {

/// The rows of a list box. As a text, a row is its columns side by side, each padded to its width.
class ListRows {
public:
    struct Column {
        core::DField* field;
        int width;
        std::string title;
    };

    /// Each parameter is "name,m15,title": the letter is d, m, n or s for a date, an amount, a number or a text.
    explicit ListRows(const std::vector<std::string>& params);

    [[nodiscard]] core::MemoryTable& table() { return table_; }
    [[nodiscard]] const std::vector<Column>& columns() const { return columns_; }

    void clear() { table_.deleteAll(); }
    void add(std::string_view row);
    void replaceCurrent(std::string_view row);
    void removeCurrent();

    /// Empty when there is no such row. The current row, which the user chose, stays current.
    [[nodiscard]] std::string read(wxf::ListRow which);

private:
    void assign(std::string_view row);
    bool moveTo(wxf::ListRow which);

    core::MemoryTable table_;
    std::vector<Column> columns_;
    core::Position lastRead_ = core::kNoPosition;
};

}  // namespace formdesk
