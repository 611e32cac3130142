/*
 * Binds a grid column to one element of a kernel field and finds columns that can take the focus.
 * The element is noted at construction, because the field's own index is shared and gets cleared.
 */
#include "documents/grid/columns.h"

#include "kernel/data/values/field.h"

namespace docdesk {

TFieldCol::TFieldCol(core::DField& field, int columnWidth, std::string_view columnTitle)
    : TViewCol(columnWidth, columnTitle.empty() ? field.getTitle() : columnTitle), field_(field),
      element_(field.getIndex())
{
    field.clearIndex();
    // The title must fit as well: a field size of 4 with a title of 10 gives 10.
    if (width < 1)
        width = std::max(core::getViewFieldSize(&field), static_cast<int>(title.size()));
    if (const std::string picture = core::getFieldSizeFormat(field.getType(), width); picture.starts_with('~'))
        setDataFormat(picture);
}

void TFieldCol::setDataFormat(std::string_view picture)
{
    rightAligned = picture.starts_with('~');
    picture_ = picture.substr(rightAligned ? 1 : 0);
}

core::DField* TFieldCol::getField() const
{
    return &field_.item(element_);
}

std::string TFieldCol::getViewText(core::DTable& table) const
{
    if (!getField()->hasValue())
        return {};
    // A handle may decline by returning nothing; the value is then formatted with the picture.
    if (auto text = handle_ ? handle_(*getField(), table) : std::nullopt) {
        field_.clearIndex();
        return std::move(*text);
    }
    return getField()->getFormat(0, picture_);
}

std::optional<int> findCol(const Columns& columns, int column, int direction)
{
    const auto holds = [&](int index) { return index >= 0 && index < std::ssize(columns); };
    // With only column 1 focusable, a start at 2 and direction 1 tries 2, 3, then 2, 1. Direction
    // 0 tries the start alone.
    for (const int step : {direction, -direction}) {
        for (int index = column; holds(index); index += step) {
            if (columns[index]->visible && columns[index]->focusable)
                return index;
            if (step == 0)
                break;
        }
    }
    return std::nullopt;
}

}  // namespace docdesk
