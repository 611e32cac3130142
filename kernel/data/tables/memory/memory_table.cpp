/*
 * Serves a table's record operations from a list of row images kept sorted by the current key. The
 * record buffer holds the working record: reads copy a row into it, and inserts and updates copy
 * it back into the rows. To compare keys, KeyValue saves the key fields and then points the
 * table's fields at stored images, so it must be gone before the buffer is used as the working
 * record again. index_ and current_ track the place in the current order.
 */
#include "kernel/data/tables/memory/memory_table.h"

#include <algorithm>

namespace core {
namespace {

/// A value of the table's current key, which stored records are compared with through the table's own fields.
class KeyValue {
public:
    /// Takes the value from the record buffer.
    explicit KeyValue(DTable& table) : table_(table), segments_(table.getKeySpec(table.getIndex())->segments)
    {
        // The values are copied now because later calls lend the fields other images, after which
        // they no longer show the working record.
        for (const KeySegment& segment : segments_)
            values_.push_back(segment.field->freeCopy());
    }

    // Gives the fields their own buffer back. While this object lives, recordImage() would yield
    // the row compared last and not the working record.
    ~KeyValue() { table_.resetBuffer(); }
    KeyValue(const KeyValue&) = delete;
    KeyValue& operator=(const KeyValue&) = delete;

    void takeFrom(std::string& image)
    {
        table_.relinkBuffer(image);
        for (std::size_t index = 0; index < segments_.size(); ++index)
            values_[index] = *segments_[index].field;
    }

    /// Negative, zero or positive as the record sorts before, with or after this value.
    int orderOf(std::string& image)
    {
        // No bytes are copied: the fields look straight into the stored row.
        table_.relinkBuffer(image);
        for (std::size_t index = 0; index < segments_.size(); ++index) {
            if (const int order = segments_[index].field->compareFields(values_[index]))
                return order;
        }
        return 0;
    }

private:
    DTable& table_;
    const std::vector<KeySegment>& segments_;
    std::vector<DField> values_;
};

}  // namespace

MemoryTable::MemoryTable() : DTable(TableKind::Memory) {}

MemoryTable::MemoryTable(std::string_view name, OpenFlags flags, Records records) : MemoryTable()
{
    if (DTable::createStruct(name, flags) && !hasAny(flags, OpenFlags::FieldsOnly))
        open(std::move(records));
}

bool MemoryTable::createStruct(std::string_view name, OpenFlags flags, int tailSize, Records records)
{
    setOpenFlags(flags);
    return createInternal(name, 0, tailSize) && open(std::move(records));
}

bool MemoryTable::open(Records records)
{
    if (getLimit() == 0)
        return report(TableStatus::StructureMismatch);
    if (hasAny(getOpenFlags(), OpenFlags::CreateAnew))
        records.clear();
    // This state is what makes close() drop the rows.
    setState(TableState::Temporary, true);
    setRecords(std::move(records));
    setOpened(true);
    // The base method is called because the override returns early when key 0 is already current,
    // and the new rows would stay unsorted. If it fails, they keep the order given.
    if (DTable::setIndex(0))
        resortRecords();
    clear();
    return succeed();
}

bool MemoryTable::reopen(OpenFlags flags, std::string_view)
{
    setOpenFlags(flags);
    return open(getRecords());
}

bool MemoryTable::reopen(std::string_view, std::string_view, OpenFlags flags, std::string_view)
{
    return reopen(flags);
}

bool MemoryTable::close()
{
    if (!isOpened())
        return false;
    if (getState(TableState::Temporary))
        rows_.clear();
    setPos(-1);
    setOpened(false);
    return succeed();
}

MemoryTable::Records MemoryTable::getRecords() const
{
    Records records;
    for (int index = 0; index < rows_.size(); ++index)
        records.push_back(rows_.image(index));
    return records;
}

void MemoryTable::setRecords(Records records)
{
    rows_.clear();
    for (std::string& image : records) {
        // Short images are filled with zeros to the record length, because relinkBuffer() ignores
        // a shorter one and key comparisons would then read whichever image was addressed before.
        image.resize(std::max<std::size_t>(image.size(), getLenRec()));
        rows_.insert(rows_.size(), std::move(image));
    }
    setPos(-1);
}

bool MemoryTable::insertRecord(bool)
{
    if (!checkWritable())
        return false;
    // Without a current key the record goes to the end and counts as not taken, so
    // allowsDuplicates() is not asked for a key that does not exist.
    const Place place = getIndex() < 0 ? Place{rows_.size(), false} : findKeyPos();
    if (place.taken && !allowsDuplicates())
        return report(TableStatus::DuplicateKey);

    rows_.insert(place.index, std::string(recordImage()));
    setPos(place.index);
    setReadLength(getRealLen());
    return succeed();
}

bool MemoryTable::updateRecord(bool)
{
    if (!checkWritable() || !checkCurrent())
        return false;

    // The temporary KeyValue ends with this statement, so the fields address the working record
    // again before findKeyPos() and recordImage() need it. An unchanged key skips the duplicate
    // check, which would otherwise find the record itself.
    const bool keyChanged = getIndex() >= 0 && KeyValue(*this).orderOf(rows_.image(index_)) != 0;
    if (keyChanged) {
        const Place place = findKeyPos();
        if (place.taken && !allowsDuplicates())
            return report(TableStatus::DuplicateKey);
        // The place was found with the old row still in the list, and taking that row out shifts
        // the later ones down. With keys 10, 20, 30, 40, changing 10 to 35 finds place 3, so the
        // row moves to 2 and the order becomes 20, 30, 35, 40.
        const int target = place.index > index_ ? place.index - 1 : place.index;
        rows_.move(index_, target);
        index_ = target;
    }
    // Written only after the search, which needs the stored rows to be still in order.
    rows_.image(index_) = recordImage();
    setReadLength(getRealLen());
    return succeed();
}

bool MemoryTable::deleteRecord(bool)
{
    if (!checkWritable() || !checkCurrent())
        return false;
    rows_.erase(index_);
    // index_ stays and now names the successor. After deleting row 2, getNext() reads row 2 and
    // getPrev() reads row 1.
    current_ = false;
    setReadLength(0);
    return succeed();
}

bool MemoryTable::deleteAll()
{
    if (!checkWritable())
        return false;
    setRecords({});
    setReadLength(0);
    return succeed();
}

bool MemoryTable::getPrev()
{
    return index_ >= 0 ? getRecord(index_ - 1) : report(TableStatus::NoCurrentRecord);
}

bool MemoryTable::getNext()
{
    return index_ >= 0 ? getRecord(current_ ? index_ + 1 : index_) : report(TableStatus::NoCurrentRecord);
}

Position MemoryTable::getPos()
{
    return reportPosition(current_ ? rows_.position(index_) : kNoPosition);
}

bool MemoryTable::goToPos(Position position)
{
    const int index = rows_.indexOf(position);
    return index >= 0 ? getRecord(index) : report(TableStatus::NoCurrentRecord);
}

bool MemoryTable::getRecord(int index)
{
    if (index < 0 || index >= rows_.size())
        return report(TableStatus::EndOfTable);
    // Loading comes before setPos(), so a record that does not fit leaves the current place as it
    // was.
    if (!loadImage(rows_.image(index)))
        return report(TableStatus::RecordTooLong);
    setPos(index);
    setReadLength(getRealLen());
    return succeed();
}

void MemoryTable::setPos(int index)
{
    current_ = index >= 0 && index < rows_.size();
    index_ = current_ ? index : -1;
}

bool MemoryTable::setIndex(int key)
{
    if (key == getIndex())
        return succeed();
    // index_ counts in the old order and would name another record after sorting. The current
    // record is therefore lost even if the key is refused.
    setPos(-1);
    if (!DTable::setIndex(key))
        return false;
    // Sorting must follow the switch, since KeyValue takes its segments from the current key.
    resortRecords();
    return true;
}

bool MemoryTable::getEQ()
{
    const Place place = getIndex() < 0 ? Place{0, false} : findKeyPos();
    return place.taken ? getRecord(place.index) : report(TableStatus::KeyNotFound);
}

bool MemoryTable::checkWritable()
{
    if (!isOpened())
        return report(TableStatus::FileNotFound);
    return !isReadOnly() || report(TableStatus::ReadOnly);
}

bool MemoryTable::checkCurrent()
{
    return current_ || report(TableStatus::NoCurrentRecord);
}

bool MemoryTable::allowsDuplicates() const
{
    return hasAny(getKeySpec(getIndex())->segments.front().flags, KeyFlags::Duplicates);
}

// Binary search for the working record's key. Among equal keys it returns whichever it meets
// first, not necessarily the first in order; otherwise it returns the place to insert at. For 25
// in 10, 20, 30 it passes 20, stops before 30 and returns place 2, not taken. An empty table gives
// place 0.
MemoryTable::Place MemoryTable::findKeyPos()
{
    KeyValue key(*this);
    int low = 0;
    for (int high = rows_.size() - 1; low <= high;) {
        const int middle = (low + high) / 2;
        const int order = key.orderOf(rows_.image(middle));
        if (order == 0)
            return {middle, true};
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return {low, false};
}

bool MemoryTable::findRecord(FilterOperator relation)
{
    if (getIndex() < 0)
        return report(TableStatus::NoKeys);

    // The records that satisfy "less" come first, those that satisfy "greater" last; the nearest is at the boundary.
    const bool wantsLess = satisfies(-1, relation);
    // For keys 10, 20, 20, 30 and the value 20, GreaterOrEqual has its boundary at 1 and Greater
    // at 3, both read directly. Less has 1 and LessOrEqual 3, so they read the row before, 0 and
    // 2. The lambda owns the KeyValue, which ends with this statement and frees the buffer for
    // getRecord().
    const int boundary = rows_.partitionPoint([&, key = KeyValue(*this)](std::string& image) mutable {
        return satisfies(key.orderOf(image), relation) == wantsLess;
    });
    if (getRecord(wantsLess ? boundary - 1 : boundary))
        return true;
    setPos(-1);
    // A boundary at either end gives index -1 or the row count, which getRecord() reports as
    // EndOfTable; for a search that means no match. Other failures keep their status.
    return report(status() == TableStatus::EndOfTable ? TableStatus::KeyNotFound : status());
}

void MemoryTable::resortRecords()
{
    KeyValue key(*this);
    rows_.sort([&](std::string& first, std::string& second) {
        // The fields can address one image at a time, so the second row's key is copied out before
        // the first is compared with it.
        key.takeFrom(second);
        return key.orderOf(first) < 0;
    });
}

}  // namespace core
