/*
 * Reads, writes and locks single records through a position block, turning each call into prepared
 * SQLite statements and their results into status codes. A read finds its handle and key, fetches
 * one row and hands it to a common delivery step, which takes the lock asked for, moves the cursor
 * and fills the caller's buffers. Insert, update and delete run as bodies inside a common frame
 * that makes sure a write transaction is open before they read anything. The cursor ties them
 * together: the record it keeps from the last read is what update and delete compare with the
 * file, and its walk count helps to tell a true end from damage.
 */
#include "platform/records/engine.h"

#include "platform/os/byte_order.h"
#include "platform/records/extended_read.h"
#include "platform/records/key_order.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace records {
namespace {

// Record locks are bytes of the file far beyond its data and beyond the bytes that SQLite locks.
constexpr std::int64_t kRecordLocks = std::int64_t{1} << 40;
// How long a wait lock waits for another workstation's lock to go.
constexpr std::chrono::milliseconds kLockPatience{1000};
// With a patience of 1000 ms, a waiting lock makes about 100 tries at most.
constexpr std::chrono::milliseconds kLockRetry{10};
constexpr std::size_t kPositionSize = 4;
// SQLite's header counts every change that is committed to the file.
constexpr std::int64_t kChangeCounter = 24;

// With the other biases a lock that is refused fails at once.
bool isWaitBias(int bias)
{
    return bias == bias::kSingleWait || bias == bias::kMultipleWait;
}

bool isMultipleBias(int bias)
{
    return bias == bias::kMultipleWait || bias == bias::kMultipleNoWait;
}

}  // namespace

// Returns the store even on failure, so a caller must look at `result` before it uses the store.
Store& Engine::storeOf(OpenFile& file, bool writing, int& result)
{
    result = SQLITE_OK;
    if (!writing || !transaction_ || file.connection->inTransaction())
        return *file.store;
    // A transaction holds other writers out of a file from its first write to it, and not before: until then its
    // reads of the file lock nothing.
    if ((result = file.connection->execute("BEGIN IMMEDIATE")) != SQLITE_OK)
        return *file.store;
    // The number was counted before the write lock was held; another process may have inserted
    // records since.
    file.store->nextPosition.reset();
    // Only a plain reference to the file is at hand, so the shared pointer is taken from a handle
    // that has it open. It keeps the file alive until the transaction ends. A file is entered
    // once, because later writes find its connection in a transaction and return above.
    for (const auto& [id, handle] : handles_) {
        if (handle.file.get() == &file) {
            transaction_->written.push_back(handle.file);
            break;
        }
    }
    return *file.store;
}

// Probes by taking the lock and giving it back. The handle's own locks are checked first, since
// giving back the probe would release them. Record 5, for instance, is the single byte at 2^40 +
// 5.
bool Engine::isLockedByOther(Handle& handle, std::int64_t position)
{
    if (handle.singleLock == position || handle.multipleLocks.contains(position) || !handle.presence)
        return false;
    if (!handle.presence->tryLock(kRecordLocks + position, 1))
        return true;
    handle.presence->unlock(kRecordLocks + position, 1);
    return false;
}

void Engine::unlockRecord(Handle& handle, std::int64_t position)
{
    const bool single = handle.singleLock == position;
    const bool multiple = handle.multipleLocks.erase(position) > 0;
    if (single)
        handle.singleLock = 0;
    // A single and a multiple lock on one record share one byte of the file. It is released only
    // if this handle held the record, so a call for a record that is not locked does nothing.
    if ((single || multiple) && handle.presence && handle.singleLock != position &&
        !handle.multipleLocks.contains(position))
        handle.presence->unlock(kRecordLocks + position, 1);
}

// A record that this handle already holds is not locked again in the file; only the kind of its
// lock may change.
int Engine::lockRecord(Handle& handle, int bias, std::int64_t position)
{
    if (!handle.presence)
        return status::kRecordLocked;
    const bool held = handle.singleLock == position || handle.multipleLocks.contains(position);
    if (!held) {
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        while (!handle.presence->tryLock(kRecordLocks + position, 1)) {
            // The first try is made under any bias. Without a wait bias its refusal is final; with
            // one, tries go on until the deadline has passed.
            if (!isWaitBias(bias) || std::chrono::steady_clock::now() >= deadline)
                return status::kRecordLocked;
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    if (isMultipleBias(bias)) {
        // The single lock becomes a multiple one, so that a later single lock on another record
        // does not release this one.
        if (handle.singleLock == position)
            handle.singleLock = 0;
        handle.multipleLocks.insert(position);
        return status::kOk;
    }
    // A single lock lets go of the record locked before.
    if (handle.singleLock && handle.singleLock != position) {
        // The new lock is held by now, so a refused lock leaves the earlier one in place.
        const std::int64_t previous = handle.singleLock;
        handle.singleLock = 0;
        // A record can be under both kinds: lock 5 as multiple, then as single, then 9 as single,
        // and 5 must stay locked.
        if (!handle.multipleLocks.contains(previous))
            handle.presence->unlock(kRecordLocks + previous, 1);
    }
    handle.singleLock = position;
    return status::kOk;
}

// The key number chooses what to release: zero or more the single lock, kOne the multiple lock
// whose position is in the data buffer, kAll both kinds.
int Engine::unlock(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    if (call.keyNumber >= 0) {
        if (handle->singleLock)
            unlockRecord(*handle, handle->singleLock);
    } else if (call.keyNumber == unlock::kOne) {
        if (!call.data || *call.dataLength < kPositionSize)
            return status::kBufferTooShort;
        const auto position = static_cast<std::int64_t>(platform::getLittleEndian(call.dataIn(), 0, kPositionSize));
        // A position that has no multiple lock is passed over and still answered with kOk.
        if (handle->multipleLocks.contains(position))
            unlockRecord(*handle, position);
    } else if (call.keyNumber == unlock::kAll) {
        // Walks over a copy, because unlockRecord erases from the set.
        for (const std::int64_t position : std::set(handle->multipleLocks))
            unlockRecord(*handle, position);
        if (handle->singleLock)
            unlockRecord(*handle, handle->singleLock);
    } else {
        return status::kInvalidKeyNumber;
    }
    return status::kOk;
}

// The lock comes first: if it is refused, the cursor and the caller's buffers stay as they were.
// The cursor then moves before the length is checked, so a record too long for the buffer is still
// the current one.
int Engine::deliver(Call& call, Handle& handle, int key, const Row& row, bool keyOnly)
{
    const FileSpec& spec = handle.file->spec;
    if (call.bias) {
        if (const int result = lockRecord(handle, call.bias, row.position))
            return result;
    }
    Cursor& cursor = handle.cursor;
    cursor.key = key;
    cursor.position = row.position;
    cursor.ordered = row.ordered;
    cursor.hasRecord = true;
    cursor.record = row.data;
    if (key >= 0 && call.key) {
        const std::string value = keyValue(spec.keys[static_cast<std::size_t>(key)], row.data);
        std::memcpy(call.key, value.data(), std::min<std::size_t>(value.size(), call.keyLength));
    }
    if (keyOnly)
        return status::kOk;
    // With a buffer of 100 bytes and a record of 300, the first 100 bytes are copied, the data
    // length stays 100 and the status is kBufferTooShort.
    if (!call.data || *call.dataLength < row.data.size()) {
        // The caller learns that the record is longer, and may read it again at its position.
        if (call.data)
            std::memcpy(call.data, row.data.data(), *call.dataLength);
        return status::kBufferTooShort;
    }
    std::memcpy(call.data, row.data.data(), row.data.size());
    *call.dataLength = static_cast<std::uint32_t>(row.data.size());
    return status::kOk;
}

// Callers test the key and not the handle: it is null on every failure, and the status then says
// which. A file without keys refuses every key number here.
Engine::Keyed Engine::keyedOf(const Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return {.status = status::kFileNotOpen};
    const FileSpec& spec = handle->file->spec;
    if (call.keyNumber < 0 || call.keyNumber >= static_cast<int>(spec.keys.size()))
        return {.status = status::kInvalidKeyNumber};
    return {.handle = handle, .key = &spec.keys[static_cast<std::size_t>(call.keyNumber)]};
}

// Going on in the same key needs only the place, which outlives a delete. Changing to another key
// needs the record itself, since its ordered key there is computed from the record's bytes.
int Engine::placeIn(Cursor& cursor, const Key& key, int keyNumber)
{
    if (cursor.position == 0)
        return status::kInvalidPositioning;
    if (cursor.key != keyNumber) {
        // The place in another key is that of the current record.
        if (!cursor.hasRecord)
            return status::kDifferentKeyNumber;
        cursor.ordered = orderedKey(key, keyValue(key, cursor.record));
        cursor.key = keyNumber;
    }
    return status::kOk;
}

// Reads the header through the handle's own file and not through SQLite, so it needs no statement.
// The counter is four big-endian bytes at offset 24; a file shorter than 28 bytes gives no value.
std::optional<std::uint32_t> Engine::committedChanges(Handle& handle)
{
    std::array<char, 4> counter{};
    if (!handle.presence || handle.presence->readAt(kChangeCounter, counter) != counter.size())
        return std::nullopt;
    return platform::getBigEndian(std::string_view(counter.data(), counter.size()), 0, counter.size());
}

// First, next, next gives a count of 3. A previous after that, or a search by key, drops the
// count, because it no longer covers an unbroken run from one end.
void Engine::countWalk(Handle& handle, Query query)
{
    std::optional<Cursor::Walk>& walk = handle.cursor.walk;
    if (query == Query::First || query == Query::Last) {
        walk = Cursor::Walk{.forward = query == Query::First,
                            .records = 1,
                            .committed = committedChanges(handle),
                            .changes = handle.file->changes};
    } else if (walk && (query == Query::Next || query == Query::Previous) && walk->forward == (query == Query::Next)) {
        ++walk->records;
    } else {
        walk.reset();
    }
}

// SQLite finds a damaged page where its checks look, and answers SQLITE_CORRUPT, which is status 2. A byte changed
// elsewhere can leave pages that SQLite takes for sound and a walk that ends early: the last record lies beyond, or a
// walk from the first record met fewer records than the file counts.
int Engine::endOfWalk(Handle& handle, Store& store, int keyNumber, Query query)
{
    const bool forward = query == Query::Next || query == Query::First;
    const bool stepping = query == Query::Next || query == Query::Previous;
    const Cursor& cursor = handle.cursor;
    int result = SQLITE_OK;
    if (stepping) {
        // Fetches the outermost record in the direction of the walk. If it lies beyond the cursor,
        // the walk ended too early. If there is no row at all, the file is empty and nothing can
        // lie beyond.
        Statement* end = store.keyed(forward ? Query::Last : Query::First, keyNumber, result);
        if (!end)
            return statusOf(result);
        const Use use(*end);
        if ((result = use->step()) == SQLITE_ROW) {
            if (!isSoundRow(*use, handle.file->spec, 2))
                return status::kIoError;
            const bool unique = !handle.file->spec.keys[static_cast<std::size_t>(keyNumber)].duplicates;
            // Pairs compare the key first and then the position, which orders duplicates. If the
            // cursor stands on key B at position 7 and the last record is B at 9, a forward walk
            // missed something. For a unique key both positions are set to 0, so that the key
            // alone decides.
            const auto there = std::pair(use->blob(2), unique ? 0 : use->integer(0));
            const auto here = std::pair(std::string_view(cursor.ordered), unique ? 0 : cursor.position);
            if (forward ? there > here : there < here)
                return status::kIoError;
        } else if (result != SQLITE_DONE) {
            return statusOf(result);
        }
    }
    // The count proves something only if neither this process nor another has changed the file
    // since the walk began. The has_value test matters: two failed reads of the counter would
    // otherwise compare as equal.
    const bool unchanged = cursor.walk && cursor.walk->forward == forward &&
                           cursor.walk->changes == handle.file->changes &&
                           cursor.walk->committed == committedChanges(handle) && cursor.walk->committed.has_value();
    if (stepping && !unchanged)
        return status::kEndOfFile;
    Statement* count = store.count(result);
    if (!count)
        return statusOf(result);
    const Use use(*count);
    if ((result = use->step()) != SQLITE_ROW)
        return statusOf(result);
    // A walk that met 98 records in a file that counts 100 ran into damage. A first or last that
    // found nothing expects a count of 0. The walk is set whenever it is used here, since a step
    // gets this far only if `unchanged` is true.
    return use->integer(0) == (stepping ? cursor.walk->records : 0) ? status::kEndOfFile : status::kIoError;
}

int Engine::read(Call& call, Query query, bool keyOnly)
{
    const auto [handle, keyFound, found] = keyedOf(call);
    if (!keyFound)
        return found;
    const Key& key = *keyFound;
    // Holds for steps too, although they ignore what the key buffer contains: the key of the
    // record found is written there.
    if (call.keyLength < key.length || !call.key)
        return status::kKeyBufferTooShort;

    std::string ordered;
    Cursor& cursor = handle->cursor;
    const bool stepping = query == Query::Next || query == Query::Previous;
    if (stepping) {
        if (const int placed = placeIn(cursor, key, call.keyNumber))
            return placed;
        ordered = cursor.ordered;
    } else if (query != Query::First && query != Query::Last) {
        // Only the key's own length counts: for a key of 10 bytes in a buffer of 255, the first 10
        // are used.
        ordered = orderedKey(key, call.keyIn().substr(0, static_cast<std::size_t>(key.length)));
    }

    int result = SQLITE_OK;
    Store& store = storeOf(*handle->file, false, result);
    Statement* statement = result == SQLITE_OK ? store.keyed(query, call.keyNumber, result) : nullptr;
    if (!statement)
        return statusOf(result);
    // Filled with copies, since SQLite's blobs are valid only until the statement is stepped or
    // reset.
    Row row;
    {
        const Use use(*statement);
        // First and last have nothing to bind. A step binds its key even if that is empty, and the
        // position with it, to go on from one record among duplicates.
        if (!ordered.empty() || stepping)
            use->bind(1, std::string_view(ordered));
        if (stepping)
            use->bind(2, cursor.position);
        result = use->step();
        if (result == SQLITE_DONE) {
            // Only a walk can tell an early end from a true one; a search that finds nothing is
            // answered directly.
            const bool walking = stepping || query == Query::First || query == Query::Last;
            return walking                 ? endOfWalk(*handle, store, call.keyNumber, query)
                   : query == Query::Equal ? status::kKeyNotFound
                                           : status::kEndOfFile;
        }
        if (result != SQLITE_ROW)
            return statusOf(result);
        if (!isSoundRow(*use, handle->file->spec, 2))
            return status::kIoError;
        row = {.position = use->integer(0), .data = std::string(use->blob(1)), .ordered = std::string(use->blob(2))};
    }
    const int delivered = deliver(call, *handle, call.keyNumber, row, keyOnly);
    // A record too long for the buffer counts as met, because the cursor has moved to it. After a
    // refused lock the cursor has not moved, and the same step will be made again.
    if (delivered == status::kOk || delivered == status::kBufferTooShort)
        countWalk(*handle, query);
    return delivered;
}

// Leaves the ordered key of the row empty; a caller that needs it computes it from the data.
int Engine::recordOf(Store& store, std::int64_t position, Row& row)
{
    int result = SQLITE_OK;
    Statement* statement = store.byPosition(result);
    if (!statement)
        return statusOf(result);
    const Use use(*statement);
    use->bind(1, position);
    result = use->step();
    if (result == SQLITE_DONE)
        return status::kInvalidRecordAddress;
    if (result != SQLITE_ROW)
        return statusOf(result);
    if (!isSoundRow(*use, store.spec(), std::nullopt))
        return status::kIoError;
    row.position = position;
    row.data = std::string(use->blob(1));
    return status::kOk;
}

// The data buffer serves both ways: its first four bytes give the position, and the record then
// overwrites them.
int Engine::getDirect(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    const FileSpec& spec = handle->file->spec;
    if (!call.data || *call.dataLength < kPositionSize)
        return status::kBufferTooShort;
    // In a file without keys the key number and the key buffer are ignored, and the cursor gets
    // key -1.
    const bool keyed = !spec.keys.empty();
    if (keyed && (call.keyNumber < 0 || call.keyNumber >= static_cast<int>(spec.keys.size())))
        return status::kInvalidKeyNumber;
    if (keyed && (!call.key || call.keyLength < spec.keys[static_cast<std::size_t>(call.keyNumber)].length))
        return status::kKeyBufferTooShort;
    const auto position = static_cast<std::int64_t>(platform::getLittleEndian(call.dataIn(), 0, kPositionSize));
    // Position 0 means nowhere in a cursor, so no record can be asked for there.
    if (position <= 0)
        return status::kInvalidRecordAddress;

    int result = SQLITE_OK;
    Store& store = storeOf(*handle->file, false, result);
    if (result != SQLITE_OK)
        return statusOf(result);
    Row row;
    if (const int found = recordOf(store, position, row))
        return found;
    // A record read again at its place, as the tables do with one longer than their buffer, goes on with the walk.
    if (position != handle->cursor.position)
        handle->cursor.walk.reset();
    if (keyed) {
        const Key& key = spec.keys[static_cast<std::size_t>(call.keyNumber)];
        // Gives the cursor its place in the key, so that next and previous can go on from a record
        // fetched by position.
        row.ordered = orderedKey(key, keyValue(key, row.data));
    }
    return deliver(call, *handle, keyed ? call.keyNumber : -1, row, false);
}

int Engine::getPosition(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    // After a delete the cursor still has a position but no record, and the call is refused.
    if (!handle->cursor.hasRecord)
        return status::kInvalidPositioning;
    if (!call.data || *call.dataLength < kPositionSize)
        return status::kBufferTooShort;
    std::string bytes;
    platform::putLittleEndian(bytes, 0, static_cast<std::uint32_t>(handle->cursor.position), kPositionSize);
    std::memcpy(call.data, bytes.data(), kPositionSize);
    *call.dataLength = kPositionSize;
    return status::kOk;
}

// For a record length of 80, a buffer of 100 bytes gives 80 in a file of fixed length and all 100
// in a variable one. Fewer than 80 are refused in both.
int Engine::prepareRecord(Call& call, const OpenFile& file, std::string& record) const
{
    const FileSpec& spec = file.spec;
    const std::uint32_t length = call.data ? *call.dataLength : 0;
    if (length < static_cast<std::uint32_t>(spec.recordLength))
        return status::kBufferTooShort;
    if (spec.isVariable() && length > static_cast<std::uint32_t>(kMaxRecordLength))
        return status::kInvalidRecordLength;
    record.assign(call.data, spec.isVariable() ? length : static_cast<std::uint32_t>(spec.recordLength));
    return status::kOk;
}

// Called inside `change`, with the write lock held, so the record cannot change between this
// comparison and the write that follows.
int Engine::currentOf(Handle& handle, Store& store, std::string& record)
{
    if (!handle.cursor.hasRecord)
        return status::kInvalidPositioning;
    if (isLockedByOther(handle, handle.cursor.position))
        return status::kRecordLocked;
    Row row;
    const int result = recordOf(store, handle.cursor.position, row);
    // Someone else deleted or changed it since this position block read it.
    if (result == status::kInvalidRecordAddress || (result == status::kOk && row.data != handle.cursor.record))
        return status::kConflict;
    record = std::move(row.data);
    return result;
}

namespace {

int bindKeys(Statement& statement, const FileSpec& spec, std::string_view record, int firstParameter,
             std::vector<std::string>& ordered)
{
    // The vector is filled completely before the first bind, since growing it would move the
    // strings that the bound views point into. Key number i goes to firstParameter + i. The vector
    // belongs to the caller, who later takes the cursor's ordered key from it.
    ordered.clear();
    for (const Key& key : spec.keys)
        ordered.push_back(orderedKey(key, keyValue(key, record)));
    for (std::size_t index = 0; index < ordered.size(); ++index)
        statement.bind(firstParameter + static_cast<int>(index), std::string_view(ordered[index]));
    return status::kOk;
}

int stepWrite(Statement& statement)
{
    // SQLite answers a write that ran to its end with SQLITE_DONE, not with SQLITE_OK.
    const int result = statement.step();
    return result == SQLITE_DONE ? status::kOk : statusOf(result);
}

/// Outside a transaction, a change and the reading it rests on are one transaction of their own. It takes the write
/// lock before it reads: two workstations that each held a read lock while waiting for the other's write lock would
/// never get it.
class WriteScope {
public:
    // If the connection is already in a transaction, the scope does nothing: it neither commits
    // nor rolls back, and that is left to the transaction's end.
    explicit WriteScope(Store& store) : store_(store), own_(!store.connection().inTransaction())
    {
        if (!own_)
            return;
        // Another process may have inserted since the number was counted, so it does not hold for
        // a new transaction.
        store_.nextPosition.reset();
        result_ = statusOf(store_.connection().execute("BEGIN IMMEDIATE"));
    }
    ~WriteScope()
    {
        // Reached when the body failed or the commit did. A successful commit clears own_, and
        // after a failed BEGIN there is nothing to roll back.
        if (own_ && result_ == status::kOk)
            store_.connection().execute("ROLLBACK");
        if (own_)
            store_.nextPosition.reset();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    [[nodiscard]] int begun() const { return result_; }

    /// Commits a transaction of its own; a status.
    [[nodiscard]] int commit()
    {
        if (!own_)
            return status::kOk;
        const int result = store_.connection().execute("COMMIT");
        if (result != SQLITE_OK)
            return statusOf(result);
        store_.nextPosition.reset();
        own_ = false;
        return status::kOk;
    }

private:
    Store& store_;
    bool own_;
    int result_ = status::kOk;
};

}  // namespace

// The order matters: storeOf begins the file's part of a running transaction at its first write,
// and WriteScope, made after it, finds that and stays out. Without a running transaction,
// WriteScope begins one. A body that returns a status other than kOk is never committed here.
template <typename Body>
int Engine::change(const Call& call, Body&& body)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    if (handle->readOnly)
        return status::kAccessDenied;
    int result = SQLITE_OK;
    Store& store = storeOf(*handle->file, true, result);
    if (result != SQLITE_OK)
        return statusOf(result);
    WriteScope scope(store);
    if (const int begun = scope.begun())
        return begun;
    if (const int changed = body(*handle, store))
        return changed;
    // Raised before the commit, so a commit that fails counts too. That costs little: endOfWalk
    // then merely does without its record count.
    ++handle->file->changes;
    return scope.commit();
}

// Runs after the write lock is taken, so no other connection can use the same number before the
// record is inserted.
int Engine::assignAutoIncrements(Store& store, const FileSpec& spec, Call& call, std::string& record)
{
    for (std::size_t number = 0; number < spec.keys.size(); ++number) {
        const Key& key = spec.keys[number];
        if (!key.isAutoIncrement())
            continue;
        const Segment& segment = key.segments.front();
        const auto field = std::string_view(record).substr(static_cast<std::size_t>(segment.offset),
                                                           static_cast<std::size_t>(segment.length));
        // A value that the caller has set is kept.
        if (platform::getSignedLittleEndian(field) != 0)
            continue;
        // Zero asks for the highest value so far plus one.
        int result = SQLITE_OK;
        Statement* last = store.keyed(Query::Last, static_cast<int>(number), result);
        if (!last)
            return statusOf(result);
        // Stays 0 in an empty file, so the first number is 1.
        std::int64_t highest = 0;
        {
            const Use use(*last);
            result = use->step();
            if (result == SQLITE_ROW)
                highest = platform::getSignedLittleEndian(keyValue(key, use->blob(1)));
            else if (result != SQLITE_DONE)
                return statusOf(result);
        }
        std::string next;
        platform::putLittleEndian64(next, 0, static_cast<std::uint64_t>(highest + 1), field.size());
        // The length stays the same, so the offsets of the other fields still hold. After a
        // highest value of 41, a field of four bytes becomes 2A 00 00 00.
        record.replace(static_cast<std::size_t>(segment.offset), field.size(), next);
        // The caller sees the assigned number in its own buffer. prepareRecord has made sure that
        // the buffer holds at least the fixed length of a record.
        std::memcpy(call.data + segment.offset, next.data(), next.size());
    }
    return status::kOk;
}

// What insert and update do once the change is committed only moves what was made before: nothing there can fail, so
// that a change that is in the file is never answered as one that is not.

int Engine::insert(Call& call)
{
    // These live outside the body, so that what it makes can be moved into the cursor after the
    // commit.
    std::string record;
    std::vector<std::string> ordered;
    std::string keyBytes;
    std::int64_t position = 0;
    Handle* inserter = nullptr;
    const int result = change(call, [&](Handle& handle, Store& store) {
        inserter = &handle;
        const FileSpec& spec = handle.file->spec;
        if (!spec.keys.empty() && (call.keyNumber < 0 || call.keyNumber >= static_cast<int>(spec.keys.size())))
            return status::kInvalidKeyNumber;
        if (const int prepared = prepareRecord(call, *handle.file, record))
            return prepared;
        if (const int assigned = assignAutoIncrements(store, spec, call, record))
            return assigned;

        // A number is at hand only inside a longer transaction, from the insert before; for an
        // insert on its own, WriteScope has dropped it. The first insert lets SQLite choose, say
        // 41, and reads it from the returned row; the next one is given 42.
        const bool counted = store.nextPosition.has_value();
        int sqlite = SQLITE_OK;
        Statement* statement = counted ? store.insertAt(sqlite) : store.insert(sqlite);
        if (!statement)
            return statusOf(sqlite);
        position = counted ? *store.nextPosition : 0;
        const Use use(*statement);
        use->bind(1, std::string_view(record));
        bindKeys(*use, spec, record, 2, ordered);
        if (counted) {
            // The position comes after the record and the keys: with three keys, the record is
            // parameter 1, the keys are 2 to 4 and the position is 5.
            use->bind(static_cast<int>(spec.keys.size()) + 2, position);
        } else {
            if ((sqlite = use->step()) != SQLITE_ROW)
                return statusOf(sqlite);
            position = use->integer(0);
        }
        // For an insert whose position SQLite chose, this is the second step: the first gave the
        // row with the position, this one runs the statement to its end.
        if (const int written = stepWrite(*use))
            return written;
        store.nextPosition = position + 1;
        if (!spec.keys.empty())
            keyBytes = keyValue(spec.keys[static_cast<std::size_t>(call.keyNumber)], record);
        return status::kOk;
    });
    if (result != status::kOk)
        return result;

    const FileSpec& spec = inserter->file->spec;
    const bool keyed = !spec.keys.empty();
    Cursor& cursor = inserter->cursor;
    // The new record becomes the current one, so next and previous go on from it in the key of the
    // call.
    cursor.position = position;
    cursor.key = keyed ? call.keyNumber : -1;
    if (keyed)
        cursor.ordered = std::move(ordered[static_cast<std::size_t>(call.keyNumber)]);
    else
        cursor.ordered.clear();
    cursor.hasRecord = true;
    cursor.record = std::move(record);
    if (keyed && call.key)
        std::memcpy(call.key, keyBytes.data(), std::min<std::size_t>(keyBytes.size(), call.keyLength));
    return status::kOk;
}

int Engine::update(Call& call)
{
    std::string record;
    std::vector<std::string> ordered;
    Handle* updater = nullptr;
    const int result = change(call, [&](Handle& handle, Store& store) {
        updater = &handle;
        const FileSpec& spec = handle.file->spec;
        if (const int prepared = prepareRecord(call, *handle.file, record))
            return prepared;
        std::string stored;
        // Comes before the keys are compared: it yields the stored record and ends the update if
        // the cursor has none, if it is locked elsewhere or if it was changed.
        if (const int current = currentOf(handle, store, stored))
            return current;
        for (const Key& key : spec.keys) {
            // The ordered forms are compared, not the raw bytes, so a change that leaves the order
            // of the key alone is let through.
            if (!key.modifiable && orderedKey(key, keyValue(key, stored)) != orderedKey(key, keyValue(key, record)))
                return status::kKeyNotModifiable;
        }
        int sqlite = SQLITE_OK;
        Statement* statement = store.update(sqlite);
        if (!statement)
            return statusOf(sqlite);
        const Use use(*statement);
        use->bind(1, handle.cursor.position).bind(2, std::string_view(record));
        bindKeys(*use, spec, record, 3, ordered);
        return stepWrite(*use);
    });
    if (result != status::kOk)
        return result;

    Cursor& cursor = updater->cursor;
    cursor.record = std::move(record);
    // The cursor follows the record to its new place in the key: after a change from B to K, next
    // goes on behind K. The test also leaves out key -1.
    if (cursor.key >= 0 && cursor.key < static_cast<int>(ordered.size()))
        cursor.ordered = std::move(ordered[static_cast<std::size_t>(cursor.key)]);
    // A single lock ends with the update; a record held by a multiple lock alone stays locked.
    if (updater->singleLock == cursor.position)
        unlockRecord(*updater, cursor.position);
    return status::kOk;
}

// Needs a current record that is unchanged since it was read, as update does. A second delete
// without another read is refused, since the first leaves no current record.
int Engine::remove(Call& call)
{
    Handle* remover = nullptr;
    const int result = change(call, [&](Handle& handle, Store& store) {
        remover = &handle;
        std::string stored;
        if (const int current = currentOf(handle, store, stored))
            return current;
        int sqlite = SQLITE_OK;
        Statement* statement = store.remove(sqlite);
        if (!statement)
            return statusOf(sqlite);
        const Use use(*statement);
        use->bind(1, handle.cursor.position);
        return stepWrite(*use);
    });
    if (result != status::kOk)
        return result;

    // The place stays, so that next and previous go on from it.
    remover->cursor.hasRecord = false;
    // Releases both kinds of lock, unlike update, because the record is gone.
    unlockRecord(*remover, remover->cursor.position);
    return status::kOk;
}

}  // namespace records
