/*
 * Holds the columns, the markers and a rendered page of a kernel table whose rows are reached
 * through the pager. A move sets the pager's position, then `rowChanged()` refreshes the scroll
 * bars, the page and the selection in turn. Column and marker changes render the page again
 * without reporting a selection. A change of size refits the columns at once but reads rows only
 * when their number changes and the table is free.
 */
#include "documents/grid/table_box.h"

#include "documents/grid/host.h"
#include "documents/quickview/colors.h"
#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/tables/table.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QApplication>
#include <QScrollBar>

namespace docdesk {

using contracts::Anchor;
using contracts::BoxColor;

namespace {

constexpr std::chrono::milliseconds kResizeRetry{100};

}  // namespace

TTableBox::TTableBox(QWidget& host, core::DTable& table, FocusMode mode)
    : QAbstractScrollArea(&host), table_(table), mode_(mode), pager_(table)
{
    fillHost(host, *this);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connectScrollBars();
    setScrollRange();

    resizeRetry_.setSingleShot(true);
    resizeRetry_.setInterval(kResizeRetry);
    connect(&resizeRetry_, &QTimer::timeout, this, &TTableBox::resizeTable);
}

TTableBox::~TTableBox() = default;

void TTableBox::insertFieldCol(core::DField& field, int width, std::string_view title, contracts::CellText text,
                               contracts::ImageList images)
{
    auto column = std::make_unique<TFieldCol>(field, width, title);
    column->setViewHandle(std::move(text));
    column->images = std::move(images);
    insertCol(getColCount(), std::move(column));
}

void TTableBox::insertCol(int index, std::unique_ptr<TViewCol> column)
{
    // An index past the end appends, and a negative one inserts at the front.
    columns_.insert(columns_.begin() + std::clamp(index, 0, getColCount()), std::move(column));
    columnsChanged();
}

std::unique_ptr<TViewCol> TTableBox::removeCol(int index)
{
    if (!getCol(index))
        return nullptr;
    auto column = std::move(columns_[index]);
    columns_.erase(columns_.begin() + index);
    columnsChanged();
    return column;
}

bool TTableBox::moveCol(int from, int to)
{
    auto column = removeCol(from);
    if (!column)
        return false;
    // Removal shifts the later columns left. Moving 1 to 3 inserts at 2, where the column that was
    // at 3 now stands.
    insertCol(from < to ? to - 1 : to, std::move(column));
    return true;
}

TViewCol* TTableBox::getCol(int index) const
{
    return index >= 0 && index < getColCount() ? columns_[index].get() : nullptr;
}

core::DField* TTableBox::getFocusedField()
{
    const TViewCol* column = getCol(focusedColumn_);
    return column ? column->getField() : nullptr;
}

void TTableBox::columnsChanged()
{
    // Insertion and removal make the old first index stale, so it starts from 0 and
    // `focusColumn()` works it out again.
    firstColumn_ = 0;
    focusColumn(focusedColumn_, 1);
    // The qualified name bypasses an override in a derived class.
    TTableBox::drawView();
}

void TTableBox::focusColumn(int column, int direction)
{
    // The order of the two limits matters: with no columns the upper one is -1, and the outer
    // `max` still gives 0.
    column = std::max(std::min(column, getColCount() - 1), 0);
    focusedColumn_ = findCol(columns_, column, direction).value_or(0);

    const auto widthUpToFocus = [this] {
        int width = 0;
        for (int index = firstColumn_; index <= focusedColumn_; ++index)
            width += getRealSize(index);
        return width;
    };
    if (mode_ == FocusMode::Row || focusedColumn_ < firstColumn_)
        firstColumn_ = focusedColumn_;
    // Drops columns from the left until the focused one fits. With widths of 100, a viewport of
    // 250 and focus on 3, the total goes 400, 300, 200 and column 2 comes first. A column wider
    // than the viewport ends up first itself.
    while (firstColumn_ < focusedColumn_ && widthUpToFocus() > viewport()->width())
        ++firstColumn_;

    setScrollRange();
    viewport()->update();
}

void TTableBox::newTable()
{
    pager_.setCapacity(fittingRows());
    pager_.TopTable();
    rowChanged();
}

void TTableBox::newTable(int key)
{
    if (table_.setIndex(key))
        newTable();
}

void TTableBox::curTable(Anchor anchor)
{
    pager_.setCapacity(fittingRows());
    pager_.curTable(anchor);
    rowChanged();
}

void TTableBox::rowChanged()
{
    setScrollRange();
    drawView();
    // Comes last, so that `onSelection` finds the page already rendered.
    selectItem();
}

void TTableBox::selectItem()
{
    if (onSelection)
        onSelection();
}

void TTableBox::drawView()
{
    page_.clear();
    pager_.forEachRow([this](int row) { page_.push_back(renderRow(row)); });
    viewport()->update();
}

TTableBox::RowLook TTableBox::renderRow(int row)
{
    RowLook look{.mark = markColors()};
    for (int index = 0; index < getColCount(); ++index) {
        const TViewCol& column = *columns_[index];
        Cell& cell = look.cells.emplace_back(Cell{ui::toQString(column.getViewText(table_))});
        const int image = column.images.empty() ? -1 : getBitmap(index, row);
        if (image >= 0 && image < std::ssize(column.images))
            cell.image = ui::icon(column.images[image]);
    }
    return look;
}

std::optional<TTableBox::MarkColors> TTableBox::markColors()
{
    // Searched from the end, so the marker added last wins where several mark the same record.
    const auto marker = std::find_if(markers_.rbegin(), markers_.rend(), [](auto& each) { return each->isMark(); });
    if (marker == markers_.rend())
        return std::nullopt;

    MarkColors colors;
    for (int state = 0; state < std::ssize(colors); ++state) {
        // The box's own colour stands in where the marker has none. State 2 takes the entry two
        // after `Marked`, so those entries must follow the order of `ColorState`.
        const auto fallback =
            static_cast<core::MarkColor>(fromQColor(color(BoxColor{static_cast<int>(BoxColor::Marked) + state})));
        colors[state] = toQColor(static_cast<contracts::Color>((*marker)->getColor(core::ColorState{state}, fallback)));
    }
    return colors;
}

void TTableBox::addMarker(std::unique_ptr<core::TMarker> marker, bool makeCurrent)
{
    if (!marker)
        return;
    // Taken before the move below empties `marker`; the vector owns the object and this pointer
    // only refers to it.
    if (makeCurrent)
        currentMarker_ = marker.get();
    markers_.push_back(std::move(marker));
    TTableBox::drawView();
}

void TTableBox::delMarker(int index)
{
    if (index < 0 || index >= markCount())
        return;
    // Must precede the erase, or the pointer would dangle. No other marker takes its place.
    if (currentMarker_ == markers_[index].get())
        currentMarker_ = nullptr;
    markers_.erase(markers_.begin() + index);
    TTableBox::drawView();
}

core::TMarker* TTableBox::getMarker(int index)
{
    if (index < 0)
        return currentMarker_;
    return index < markCount() ? markers_[index].get() : nullptr;
}

bool TTableBox::markRecord()
{
    // The order counts: the table must stand on the focused row before the marker acts on its
    // record.
    return currentMarker_ && pager_.returnToCurrent() && currentMarker_->mark();
}

// Needs a current marker, which the caller checks, and moves the table off the focused row, so the
// caller must return to it.
void TTableBox::invertMarks()
{
    for (bool found = table_.getFirstFilter(); found; found = table_.getNextFilter())
        currentMarker_->mark();
}

void TTableBox::setColor(BoxColor entry, contracts::Color chosen)
{
    if (const auto index = static_cast<std::size_t>(entry); index < chosenColors_.size())
        chosenColors_[index] = toQColor(chosen);
}

int TTableBox::fittingRows() const
{
    // One line goes to the header: a height of 205 with lines of 20 gives 9 rows. A tiny viewport
    // still counts as one.
    return std::max(viewport()->height() / lineHeight() - 1, 1);
}

bool TTableBox::isTableInUse() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A closed table counts as in use. A modal dialog does too, unless it is the window that holds
    // this box.
    return !table_.isOpened() || (modal && modal != window());
}

void TTableBox::resizeTable()
{
    // A hidden box does nothing here, as `showEvent()` calls this again.
    if (!isVisible())
        return;
    focusColumn(focusedColumn_, 1);
    if (fittingRows() == pager_.capacity())
        return;
    // The timer fires once and leads back here, so the attempt repeats every 100 ms until the
    // table is free.
    if (isTableInUse())
        return resizeRetry_.start();
    pager_.returnToCurrent();
    curTable(Anchor::Bottom);
}

void TTableBox::resizeEvent(QResizeEvent* /*event*/)
{
    resizeTable();
}

void TTableBox::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    resizeTable();
}

}  // namespace docdesk
