// Reading and changing records, one call of the record manager each.

#include "kernel/data/io/share.h"
#include "kernel/data/tables/btrieve/btrieve_table.h"
#include "kernel/data/tables/database/database.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

namespace op = records::op;

constexpr int kMostTries = 64;
// 20 units are 4 ms. One BTRV_CALL() makes at most 64 attempts with 63 pauses between them, so it
// waits about a quarter of a second on a lock.
constexpr int kPauseBetweenTries = 20;
constexpr int kPositionLength = 4;

// The lock bias is added to the operation code, so it may go only to reads that can lock. The
// range test needs all codes from kGetEqual to kGetLast to be such reads.
bool takesLockBias(int operation)
{
    return (operation >= op::kGetEqual && operation <= op::kGetLast) || operation == op::kGetDirect ||
           operation == op::kGetNextExtended || operation == op::kGetPreviousExtended;
}

bool isExtended(int operation)
{
    return operation == op::kGetNextExtended || operation == op::kGetPreviousExtended;
}

// These send the record's own length, and a short buffer is no reason to grow it for them.
bool isChange(int operation)
{
    return operation == op::kInsert || operation == op::kUpdate;
}

// After these a success leaves a record in the buffer whose length must be noted. kGetKeyEqual
// looks at the key alone.
bool readsRecord(int operation)
{
    return operation != op::kInsert && operation != op::kUpdate && operation != op::kDelete &&
           operation != op::kGetKeyEqual;
}

// Overwrites the first four bytes, low byte first, so the buffer must have at least four: 0x12345
// becomes 45 23 01 00.
void putPosition(std::span<char> buffer, Position position)
{
    platform::littleEndian(static_cast<std::uint32_t>(position), kPositionLength).copy(buffer.data(), kPositionLength);
}

}  // namespace

// Repeats one operation until it succeeds, fails for good or runs out of tries, and reports only
// the last result. Growing the buffer does not count as a try; it ends by itself, as each growth
// brings the buffer nearer to its limit.
bool BtrieveTable::BTRV_CALL(int operation)
{
    int growthStep = FTABLE::kGrowthStep;
    for (int tries = 0;;) {
        // The buffer carries the request in and the answer out, so the descriptor is copied in
        // again for every attempt. The caller must have set descriptor_.
        if (isExtended(operation)) {
            const std::string descriptor = descriptor_->bytes(getLenBuf());
            std::ranges::copy(descriptor, getBufRec().begin());
        }
        // Never promise the record manager more room than the buffer has, a lent one included.
        std::uint32_t length = std::min<std::uint32_t>(requestLength(operation), getBufRec().size());
        // Worked out anew each time, since growing the buffer can turn the operation into
        // kGetDirect, which takes the bias too.
        const int issued = operation + (takesLockBias(operation) ? lockBias() : 0);
        const int result = engine(issued, getBufRec().data(), length, key_.data(), getIndex());

        if (result == records::status::kBufferTooShort && !isChange(operation) &&
            length < static_cast<std::uint32_t>(kMaxLoadedLength)) {
            if (growAfterShortBuffer(operation, length, growthStep))
                continue;
        } else if (isLockConflict(TableStatus(result)) && ++tries < kMostTries) {
            sys_delay(kPauseBetweenTries);
            continue;
        }
        // Uses the length as the call returned it, no longer the one requested.
        if (result == records::status::kOk && readsRecord(operation))
            finishRead(operation, length);
        return report(TableStatus(result));
    }
}

// An extended read gets room for the header that comes before its record; the caller still cuts
// this down to the buffer's real size.
int BtrieveTable::requestLength(int operation) const
{
    if (isChange(operation))
        return getRealLen();
    return isExtended(operation) ? getLenBuf() + ExtendedDescriptor::kHeaderLength : getLenBuf();
}

// Makes room for a longer record and prepares the next attempt: `step` and `operation` are changed
// for the caller. False means no retry, and the short buffer is then reported.
bool BtrieveTable::growAfterShortBuffer(int& operation, std::uint32_t returned, int& step)
{
    // The steps double from 512 bytes, and the last one stops at the limit.
    const int room = kMaxLoadedLength - static_cast<int>(returned);
    int extra = step;
    if (room < step)
        extra = room;
    else
        step *= 2;
    // `returned` can be less than the buffer's length, so the room is also measured from the
    // buffer itself.
    extra = std::min(extra, kMaxLoadedLength - getLenBuf());
    if (extra <= 0 || !updateBuffer(extra))
        return false;

    // The record manager has moved on to the long record; it is read again where it is.
    if (operation == op::kGetNext || operation == op::kGetPrevious) {
        // Repeating kGetNext would skip the long record. Its position is asked for through
        // engine(), as BTRV_CALL() would report a status of its own, and kGetDirect then finds it
        // at the front of the buffer.
        Position position = 0;
        std::uint32_t length = kPositionLength;
        if (engine(op::kGetPosition, &position, length, key_.data(), 0) != records::status::kOk)
            return false;
        putPosition(getBufRec(), position);
        operation = op::kGetDirect;
    }
    return true;
}

void BtrieveTable::finishRead(int operation, std::uint32_t length)
{
    int readLength = static_cast<int>(length);
    if (isExtended(operation)) {
        // The record is moved to the front, over its header. An answer shorter than the header
        // counts as 0, as a negative length would become a huge one in memmove(). The two ranges
        // can overlap, which memcpy() would not allow.
        readLength = std::max(readLength - ExtendedDescriptor::kHeaderLength, 0);
        std::memmove(getBufRec().data(), getBufRec().data() + ExtendedDescriptor::kHeaderLength, readLength);
    }
    setReadLength(readLength);
    // The variable field gets what lies beyond the fixed part: 300 bytes read with 200 fixed leave
    // it 100.
    if (FFIELDvar* tail = getTail())
        tail->fixDataLen(readLength - getLenRec());
}

// Waits on locks in three layers: the short tries inside BTRV_CALL(), up to 64 such calls with
// waitHandler told before each repeat, and a whole new round as long as terminateHandler returns
// true. Without `wait`, or without handlers, the first call decides.
bool BtrieveTable::modifyRecord(int operation, bool wait)
{
    const WaitBlockHandle& waitHandler = getWaitBlockHandle();
    const TerminateBlockHandle& terminateHandler = getTerminateBlockHandle();
    for (;;) {
        bool done = BTRV_CALL(operation);
        bool waited = false;
        for (int tries = 1; !done && wait && isLockConflict(status()) && waitHandler; ++tries) {
            waited = true;
            waitHandler(tries, kMostTries);
            if (tries >= kMostTries)
                break;
            done = BTRV_CALL(operation);
        }
        // Once any waiting was announced, a last call with the full count tells the handler that
        // it is over, after a success as well.
        if (waited)
            waitHandler(kMostTries, kMostTries);
        const bool startOver = !done && wait && isLockConflict(status()) && terminateHandler && terminateHandler();
        if (!startOver)
            break;
    }
    // Only a lock conflict that is still there after all the waiting marks the transaction.
    if (isLockConflict(status()))
        setTransactionError(status());
    return retcode();
}

bool BtrieveTable::insertRecord(bool wait)
{
    return modifyRecord(op::kInsert, wait);
}

bool BtrieveTable::updateRecord(bool wait)
{
    return modifyRecord(op::kUpdate, wait);
}

bool BtrieveTable::deleteRecord(bool wait)
{
    return modifyRecord(op::kDelete, wait);
}

bool BtrieveTable::getFirst()
{
    return BTRV_CALL(op::kGetFirst);
}

bool BtrieveTable::getLast()
{
    return BTRV_CALL(op::kGetLast);
}

bool BtrieveTable::getPrev()
{
    return BTRV_CALL(op::kGetPrevious);
}

bool BtrieveTable::getNext()
{
    return BTRV_CALL(op::kGetNext);
}

// The keyed reads search for the key that the record's fields hold now, so the caller fills in the
// key fields first.
bool BtrieveTable::getEQ()
{
    return keyedRead(op::kGetEqual);
}

bool BtrieveTable::getGR()
{
    return keyedRead(op::kGetGreater);
}

bool BtrieveTable::getGE()
{
    return keyedRead(op::kGetGreaterOrEqual);
}

bool BtrieveTable::getLS()
{
    return keyedRead(op::kGetLess);
}

bool BtrieveTable::getLE()
{
    return keyedRead(op::kGetLessOrEqual);
}

// Nothing is read into the record here, so its read length stays as it was.
bool BtrieveTable::checkEQ()
{
    return keyedRead(op::kGetKeyEqual);
}

bool BtrieveTable::keyedRead(int operation)
{
    // Only keyed reads form the key anew; getNext() and getPrev() pass key_ as it stands.
    formKeyBuf();
    return BTRV_CALL(operation);
}

void BtrieveTable::formKeyBuf()
{
    const TableKey* key = getKeySpec(getIndex());
    if (!key)
        return;
    for (const KeySegment& segment : key->segments) {
        // This changes the record's own field, and must come before getBufKey() so that the key
        // holds the 0 too.
        if (segment.type == KeyType::Autoincrement && segment.field->asLong() < 0)
            *segment.field = 0;
    }
    const std::string value = getBufKey();
    // A longer value is cut to the size of key_; a shorter one leaves the bytes behind it
    // unchanged.
    std::ranges::copy(value.substr(0, key_.size()), key_.begin());
}

Position BtrieveTable::getPos()
{
    // A relative position that is set answers without a call, and the status stays as it was.
    if (relativePosition() != kNoPosition)
        return relativePosition();
    Position position = kNoPosition;
    std::uint32_t length = kPositionLength;
    if (!report(TableStatus(engine(op::kGetPosition, &position, length, key_.data(), 0))))
        return kNoPosition;
    return position;
}

bool BtrieveTable::goToPos(Position position)
{
    // The record buffer carries the position in; a failed read must leave the record as it was.
    std::array<char, kPositionLength> kept{};
    // Four bytes are enough, as putPosition() overwrites no more.
    std::copy_n(getBufRec().begin(), kPositionLength, kept.begin());
    putPosition(getBufRec(), position);
    if (BTRV_CALL(op::kGetDirect))
        return true;
    std::ranges::copy(kept, getBufRec().begin());
    return false;
}

// Locks by reading the record again with the lock bias, so changes in the buffer that were not yet
// written are replaced. The former bias comes back after a failure too.
bool BtrieveTable::lockRecord(LockMode mode)
{
    const int previousBias = lockBias();
    setLockMode(mode);
    const Position position = getPos();
    const bool locked = position != kNoPosition && goToPos(position);
    restoreLockBias(previousBias);
    return locked;
}

bool BtrieveTable::unlockRecord()
{
    std::uint32_t length = 0;
    // Negative key numbers choose among multiple locks, as in the two methods below, so an index
    // below 0 is passed as 0.
    return report(TableStatus(engine(op::kUnlock, nullptr, length, nullptr, std::max(getIndex(), 0))));
}

// Frees one of several locks by its position; without a position it frees the single lock.
bool BtrieveTable::recUnlock(Position position)
{
    constexpr int kOneOfMultiple = -1;
    if (position == kNoPosition)
        return unlockRecord();
    std::uint32_t length = kPositionLength;
    return report(TableStatus(engine(op::kUnlock, &position, length, nullptr, kOneOfMultiple)));
}

bool BtrieveTable::unlockAllRecords()
{
    constexpr int kAllMultiple = -2;
    std::uint32_t length = 0;
    return report(TableStatus(engine(op::kUnlock, nullptr, length, nullptr, kAllMultiple)));
}

}  // namespace core
