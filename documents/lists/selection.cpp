/*
 * Keeps the marked documents of a list with the sum of their payments, and walks them one at a
 * time under a record lock. TDlgCollectionMarker stores the source and payments seen when a
 * position was marked, so that totals can be undone and a position that now holds another document
 * noticed. SelectionWalk takes a mark away as it hands out its document; call first, then next
 * until it returns false, which also unlocks the last record.
 */
#include "documents/lists/selection.h"

#include "documents/lists/document_files.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/simple_task.h"

#include <utility>

namespace docdesk {
namespace {

constexpr int kPaymentOrder = 16;

}  // namespace

bool TDlgCollectionMarker::mark()
{
    if (TConditionMarker::isMark())
        return true;

    const core::Position position = table().getPos();
    if (getColl().contains(position)) {
        removeMark(position);
        return true;
    }
    getColl().insert(position);
    const Payments payments = countSumma();
    marked_[position] = {account::QueueRow(table()).source(), payments};
    total_.sum += payments.sum;
    total_.count += payments.count;
    return true;
}

void TDlgCollectionMarker::removeMark(core::Position position)
{
    getColl().remove(position);
    // The amounts stored at marking time are subtracted, not counted afresh: the file may have
    // changed or gone since.
    if (const auto marked = marked_.extract(position)) {
        total_.sum -= marked.mapped().payments.sum;
        total_.count -= marked.mapped().payments.count;
    }
}

bool TDlgCollectionMarker::isDisplaced() const
{
    const auto marked = marked_.find(table().getPos());
    return marked != marked_.end() && marked->second.source != account::QueueRow(table()).source();
}

void TDlgCollectionMarker::dropStaleMarks()
{
    // Iterates over a copy, because removeMark shrinks the collection.
    for (const core::Position position : std::vector(getColl().begin(), getColl().end())) {
        if (!table().goToPos(position) || !table().filterResult() || isDisplaced())
            removeMark(position);
    }
}

void TDlgCollectionMarker::clear()
{
    TCollectionMarker::clear();
    marked_.clear();
    total_ = {};
}

TDlgCollectionMarker::Payments TDlgCollectionMarker::countSumma() const
{
    const account::QueueRow row(table());
    const auto path = folder_ && row.type() == kPaymentOrder ? existingFile(*folder_, row.source()) : std::nullopt;

    // Without a readable file, or for a type other than 16, these stay zero; a file with orders of
    // 100 and 50 gives sum 150 and count 2.
    Payments payments;
    if (core::SimpleTask document; path && document.readFile(*path)) {
        for (const core::SimpleRecord& order : document.section("PAYMENT")) {
            payments.sum += order.asMoney("SUM");
            ++payments.count;
        }
    }
    return payments;
}

bool SelectionWalk::first()
{
    release();
    origin_ = table_.getPos();
    // Without marks the walk consists of the row where the table stands; as nextMark_ is empty,
    // next then ends at once.
    if (marker_.getCount() == 0) {
        nextMark_.reset();
        return origin_ != core::kNoPosition && visit(origin_) == Visit::Taken;
    }
    nextMark_ = 0;
    return next();
}

bool SelectionWalk::next()
{
    release();
    if (!nextMark_)
        return false;

    while (*nextMark_ < marker_.getCount()) {
        const core::Position position = marker_.getColl().at(*nextMark_);
        const Visit result = visit(position);
        // Removing a mark shifts the following one into its index, so the index advances just past
        // a kept mark. With marks 5, 8 and 9 in that order and 8 locked elsewhere, 5 is taken and
        // removed, 8 stays at index 0, and 9 is taken at index 1, which leaves 8 marked.
        if (result == Visit::Unavailable)
            ++*nextMark_;
        else
            marker_.removeMark(position);
        if (result == Visit::Taken)
            return true;
    }
    nextMark_.reset();
    if (origin_ != core::kNoPosition)
        table_.goToPos(origin_);
    return false;
}

void SelectionWalk::release()
{
    if (std::exchange(holding_, false))
        table_.unlockRecord();
}

SelectionWalk::Visit SelectionWalk::visit(core::Position position)
{
    using enum core::TableStatus;
    // Gone makes next drop the mark; Unavailable keeps it for another run.
    if (!table_.goToPos(position))
        return table_.status() == NoCurrentRecord || table_.status() == BadPosition ? Visit::Gone : Visit::Unavailable;
    if (!table_.lockRecord())
        return Visit::Unavailable;
    holding_ = true;

    // Only under the lock is it certain that nobody has sent or deleted the document meanwhile.
    if (table_.goToPos(position) && table_.filterResult() && !marker_.isDisplaced())
        return Visit::Taken;
    release();
    return Visit::Gone;
}

}  // namespace docdesk
