#pragma once

#include "contracts/table_box.h"

#include <span>

namespace docdesk {

/// A column of a table box.
class TViewCol {
public:
    TViewCol(int width, std::string_view title) : title(title), width(width) {}
    virtual ~TViewCol() = default;

    /// The cell of the record that the table shows now.
    [[nodiscard]] virtual std::string getViewText(core::DTable& table) const = 0;
    [[nodiscard]] virtual core::DField* getField() const { return nullptr; }

    std::string title;
    int width;  ///< In characters.
    contracts::ImageList images;
    bool visible = true;
    bool focusable = true;
    bool rightAligned = false;
};

class TFieldCol final : public TViewCol {
public:
    /// A width below 1 and an empty title mean the field's own. The column shows the element that is selected now.
    TFieldCol(core::DField& field, int width, std::string_view title);

    /// A value picture; a leading "~" aligns the column to the right.
    void setDataFormat(std::string_view picture);
    void setViewHandle(contracts::CellText handle) { handle_ = std::move(handle); }

    [[nodiscard]] std::string getViewText(core::DTable& table) const override;
    [[nodiscard]] core::DField* getField() const override;

private:
    core::DField& field_;
    int element_;
    contracts::CellText handle_;
    std::string picture_;
};

using Columns = std::vector<std::unique_ptr<TViewCol>>;

/// The column itself if it can take the focus, else the nearest that can: first in the direction (-1 or 1), then
/// against it.
[[nodiscard]] std::optional<int> findCol(const Columns& columns, int column, int direction);

}  // namespace docdesk
