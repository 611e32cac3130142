// Filter 1 read inside the record manager.

#include "kernel/data/tables/btrieve/btrieve_table.h"

namespace core {

bool BtrieveTable::setFilter(Condition condition, FilterSlot slot)
{
    DTable::setFilter(std::move(condition), slot);
    const DAtom* filter = getFilter(FilterSlot::First);
    if (slot != FilterSlot::First || !filter)
        return succeed();

    // Without a descriptor the table tests each record itself.
    auto described = ExtendedDescriptor::describe(*filter);
    if (!described)
        return succeed();
    const int size = described->size();
    if (size >= kMaxLoadedLength) {
        delFilter(slot);
        return report(TableStatus::FilterNotEncodable);
    }
    if (getLenBuf() < size) {
        const int extra = std::min(std::max(size - getLenBuf(), kGrowthStep), kMaxLoadedLength - getLenBuf());
        if (!updateBuffer(extra)) {
            delFilter(slot);
            return report(TableStatus::OutOfMemory);
        }
    }
    descriptor_ = std::move(described);
    return succeed();
}

void BtrieveTable::delFilter(FilterSlot slot)
{
    if (slot == FilterSlot::First)
        descriptor_.reset();
    DTable::delFilter(slot);
}

FilterMatch BtrieveTable::getFirstExtd()
{
    const DAtom* filter = getFilter(FilterSlot::First);
    if (!filter || isTrueRecord(filter))
        return FilterMatch::Yes;
    return getNextExtd() ? FilterMatch::Yes : FilterMatch::NoneLeft;
}

FilterMatch BtrieveTable::getLastExtd()
{
    const DAtom* filter = getFilter(FilterSlot::First);
    if (!filter || isTrueRecord(filter))
        return FilterMatch::Yes;
    return getPrevExtd() ? FilterMatch::Yes : FilterMatch::NoneLeft;
}

bool BtrieveTable::getNextExtd()
{
    return extendedRead(records::op::kGetNextExtended, &BtrieveTable::getNext);
}

bool BtrieveTable::getPrevExtd()
{
    return extendedRead(records::op::kGetPreviousExtended, &BtrieveTable::getPrev);
}

bool BtrieveTable::extendedRead(int operation, bool (BtrieveTable::*plain)())
{
    const DAtom* filter = getFilter(FilterSlot::First);
    if (!filter)
        return (this->*plain)();
    // Closing drops the descriptor, which is made again from the filter as it stands.
    if (!descriptor_)
        descriptor_ = ExtendedDescriptor::describe(*filter);
    if (!descriptor_ || descriptor_->size() > getLenBuf()) {
        // The record manager can test nothing of this filter: each record is tested here.
        descriptor_.reset();
        while ((this->*plain)()) {
            if (isTrueRecord(filter))
                return true;
        }
        return false;
    }

    const std::string kept(recordImage());
    const int bias = lockBias();
    setLockMode(LockMode::None);
    bool found = false;
    do {
        found = readExtended(operation);
    } while (found && !isTrueRecord(filter));
    restoreLockBias(bias);
    if (!found && !loadImage(kept) && getTail())
        getTail()->clearAll();
    return found;
}

bool BtrieveTable::readExtended(int operation)
{
    // Each status 60 is a run of rejected records; the search goes on from where it stopped, to the end if need be.
    bool found = false;
    do {
        found = BTRV_CALL(operation);
    } while (status() == TableStatus::RejectLimit);
    if (!found)
        return false;

    // The record came as long as the buffer was, and may have been longer: it is read again, in full.
    if (getTail() && getReadedLen() >= getLenBuf())
        return goToPos(getPos());
    return true;
}

}  // namespace core
