#pragma once

// docdesk's grid over a kernel table, as other libraries see it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace core {
class DField;
class DTable;
class TMarker;
}  // namespace core

namespace contracts {

/// red + 256 * green + 65536 * blue, as markers give it.
using Color = std::uint32_t;

enum class BoxColor {
    Header = 0,
    HeaderText = 1,
    Cell = 2,
    CellText = 3,
    IdleFocus = 4,  ///< The focused cell while the keyboard is elsewhere.
    IdleFocusText = 5,
    Lines = 6,
    Focus = 7,
    FocusText = 8,
    Marked = 9,
    MarkedText = 10,
    MarkedFocus = 11,
    MarkedFocusText = 12,
};

/// The row on which the table's current record lands when the page is read again.
enum class Anchor { Top = -1, Focused = 0, Bottom = 1 };

/// Makes a cell's text while the table shows that row. Giving nothing leaves the field's own text.
using CellText = std::function<std::optional<std::string>(core::DField& field, core::DTable& table)>;

/// The pictures (names for ui::icon) of which DocumentList::setBitmapFunc chooses one for each row.
using ImageList = std::vector<std::string>;

/// A box belongs to its host widget. The table is borrowed and must outlive the box; after every move of the focus
/// it stands on the focused row.
class TableBox {
public:
    /// For the keyboard focus. Keys that the box does not use go on to its parents.
    [[nodiscard]] virtual QWidget& widget() = 0;
    [[nodiscard]] virtual core::DTable& getTable() = 0;

    /// Appends a column. A width (in characters) below 1 and an empty title mean the field's own.
    virtual void insertFieldCol(core::DField& field, int width = 0, std::string_view title = {}, CellText text = {},
                                ImageList images = {}) = 0;

    /// Null when the box has no columns.
    [[nodiscard]] virtual core::DField* getFocusedField() = 0;

    /// The number of rows shown; 0 for an empty table.
    [[nodiscard]] virtual int getRange() const = 0;

    /// Reads the page again: from the first record, or around the current one.
    virtual void newTable() = 0;
    virtual void curTable(Anchor anchor) = 0;

    /// The number of markers attached, not of marked rows.
    [[nodiscard]] virtual int markCount() const = 0;

    /// Of the markers that mark a row, the last added colours it. The current one takes the user's marks.
    virtual void addMarker(std::unique_ptr<core::TMarker> marker, bool makeCurrent) = 0;
    virtual void delMarker(int index) = 0;

    /// A negative index gives the current marker. Null outside the range.
    [[nodiscard]] virtual core::TMarker* getMarker(int index) = 0;

    virtual void setColor(BoxColor entry, Color color) = 0;

protected:
    ~TableBox() = default;
};

struct TableBoxOptions {
    bool withMarker = false;            ///< Lets the user mark rows.
    std::function<void()> onAction;     ///< A double click on a row.
    std::function<void()> onSelection;  ///< The focus moved to another row.
};

class StdControlTable {
public:
    /// Makes a visible box that fills the host: it joins the host's layout, which is made when there is none.
    /// Add the columns, then call newTable() or curTable(); both work before the host is shown.
    virtual TableBox& createTableBox(QWidget& host, core::DTable& table, TableBoxOptions options = {}) = 0;

protected:
    ~StdControlTable() = default;
};

}  // namespace contracts
