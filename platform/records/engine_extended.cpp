/*
 * Answers extended reads, where one call walks a key's order and packs the wanted parts of several
 * records into one reply. The descriptor in the data buffer decides which records are accepted,
 * what is taken from them and when to stop. One function steps the walk and builds an answer
 * without touching the position block; another moves the cursor to the answer's place and fills
 * the caller's buffers. From the second read of a walk on, further answers are kept in the handle,
 * and one is handed out only while descriptor, key, direction, place and the file's change counter
 * still match.
 */
#include "platform/records/engine.h"

#include "platform/os/byte_order.h"
#include "platform/records/key_order.h"

#include <sqlite3.h>

#include <cstring>

namespace records {
namespace {

constexpr std::size_t kPositionSize = 4;
constexpr std::size_t kRecordHeader = 6;  // length and position before each record of a reply
// A walk of the kernel's tables asks for one record at a time; reading on for the next ones spares it a SQLite
// transaction each. So much is read ahead at most.
constexpr std::size_t kAnswersAhead = 64;
// Counts rejected rows too, and is checked between answers only: at 500 rows an answer, reading
// ahead stops after the ninth, at 4500.
constexpr int kRowsAhead = 4096;
}  // namespace

// The statement must be bound before the first call. Each further call goes on where the one
// before stopped, so the same function makes the present answer and the later ones.
WalkAnswer Engine::walkOnce(Statement& walk, Store& store, const ExtendedRead& descriptor, const Call& call,
                            bool forward)
{
    // The two bytes are room for the record count, which is known only when the loop is left.
    WalkAnswer answer{.reply = std::string(2, '\0')};
    int returned = 0;
    int rejected = 0;
    std::int64_t examined = 0;
    while (true) {
        const int result = walk.step();
        if (result != SQLITE_ROW) {
            if (result != SQLITE_DONE) {
                answer.status = statusOf(result);
                break;
            }
            // Reaching the end after some records is a success; the next read then finds no row
            // and answers the end of the file. If rows were examined but none accepted, the end is
            // answered at once, and the place still moves to the last record.
            answer.status = returned == 0 ? status::kEndOfFile : status::kOk;
            if (answer.rows == 0)
                break;
            // A walk that ran to the end stands on the last record.
            int found = SQLITE_OK;
            Statement* end = store.keyed(forward ? Query::Last : Query::First, call.keyNumber, found);
            if (!end) {
                answer.status = statusOf(found);
                break;
            }
            const Use use(*end);
            if ((found = use->step()) != SQLITE_ROW || !isSoundRow(*use, store.spec())) {
                answer.status = found == SQLITE_ROW ? status::kIoError : statusOf(found);
                break;
            }
            answer.place = Row{.position = use->integer(0), .data = std::string(use->blob(1))};
            // A walk that stopped short of the last record ran into damage that SQLite did not see.
            if (answer.place->position != examined)
                answer.status = status::kIoError;
            break;
        }
        ++answer.rows;
        const RowRead row = readRow(walk, store.spec());
        if (!row.sound) {
            answer.status = status::kIoError;
            break;
        }
        // Kept for accepted and rejected rows alike, to be compared with the last record of the
        // file when the walk ends.
        examined = row.position;
        const std::string_view data = row.data;
        if (descriptor.accepts(data)) {
            // The header is appended as zeros and filled in once the extracted length is known.
            // For a first record with 10 extracted bytes, start is 2 and the reply grows to 18:
            // the length 18 - 2 - 6 = 10 goes to offset 2, the position to offset 4, the data
            // begins at 8.
            const std::size_t start = answer.reply.size();
            answer.reply.append(kRecordHeader, '\0');
            descriptor.extract(data, answer.reply);
            if (answer.reply.size() > *call.dataLength) {
                // Left before this record, so that a larger buffer finds it again.
                answer.reply.resize(start);
                // With records already in the reply the status stays kOk and the caller gets fewer
                // than it wanted; the place is then the last one returned.
                if (returned == 0)
                    answer.status = status::kBufferTooShort;
                break;
            }
            const std::int64_t position = row.position;
            platform::putLittleEndian(answer.reply, start,
                                      static_cast<std::uint32_t>(answer.reply.size() - start - kRecordHeader), 2);
            platform::putLittleEndian(answer.reply, start + 2, static_cast<std::uint32_t>(position), kPositionSize);
            answer.place = Row{.position = position, .data = std::string(data)};
            if (++returned == descriptor.wantedRecords()) {
                answer.goesOn = true;
                break;
            }
        } else if (++rejected >= descriptor.rejectLimit()) {
            // Rejected rows add up over the whole answer, not in a row: with a limit of 3, the
            // third ends it. The place is that rejected row, so the next read does not examine it
            // again, and records accepted before it are still delivered.
            answer.status = status::kRejectLimit;
            answer.place = Row{.position = row.position, .data = std::string(data)};
            answer.goesOn = true;
            break;
        }
    }
    platform::putLittleEndian(answer.reply, 0, static_cast<std::uint32_t>(returned), 2);
    return answer;
}

// Moves the cursor whenever the answer has a place, even if the status is the end of the file. The
// cursor's key is already right, since placeIn ran before.
int Engine::answer(Call& call, Handle& handle, const Key& key, WalkAnswer& answer)
{
    Cursor& cursor = handle.cursor;
    if (answer.place) {
        const std::string value = keyValue(key, answer.place->data);
        cursor.position = answer.place->position;
        cursor.ordered = orderedKey(key, value);
        cursor.record = answer.place->data;
        cursor.hasRecord = true;
        if (call.key)
            std::memcpy(call.key, value.data(), std::min<std::size_t>(value.size(), call.keyLength));
    }
    const bool replies = answer.status == status::kOk || answer.status == status::kRejectLimit;
    if (replies) {
        std::memcpy(call.data, answer.reply.data(), answer.reply.size());
        *call.dataLength = static_cast<std::uint32_t>(answer.reply.size());
    }
    return answer.status;
}

int Engine::extendedRead(Call& call, bool forward)
{
    const auto [handle, keyFound, found] = keyedOf(call);
    if (!keyFound)
        return found;
    const Key& key = *keyFound;
    // A walk sends the same descriptor call after call.
    const std::string_view given = call.dataIn().substr(0, platform::getLittleEndian(call.dataIn(), 0, 2));
    // The first two bytes give the descriptor's length. If they say 40 in a buffer of 4096 bytes,
    // only 40 are compared, so what follows them does not cause a new parse.
    if (!handle->descriptor || handle->descriptorBytes != given) {
        handle->descriptor = ExtendedRead::parse(call.dataIn());
        handle->descriptorBytes = handle->descriptor ? std::string(given) : std::string();
    }
    if (!handle->descriptor)
        return status::kIncorrectDescriptor;
    Cursor& cursor = handle->cursor;
    // Comes before the comparison with the answers read ahead, because a change of key rewrites
    // the cursor's ordered key.
    if (const int placed = placeIn(cursor, key, call.keyNumber))
        return placed;

    // The caller goes on with the walk it began: the answers read ahead hold while nobody changed the file, and the
    // transaction has not written it.
    std::optional<ReadAhead>& ahead = handle->readAhead;
    // Also true when no answers are left: a first read stores an empty ReadAhead with its place,
    // and that is how the second is recognised.
    const bool goingOn = ahead && !handle->file->connection->inTransaction() &&
                         ahead->descriptor == handle->descriptorBytes && ahead->key == call.keyNumber &&
                         ahead->forward == forward && ahead->position == cursor.position &&
                         ahead->ordered == cursor.ordered;
    // The answers were built for an earlier buffer size, so the front one must fit the present
    // buffer. The counter is compared last, as it costs a read of the file; if it cannot be read,
    // the walk is done afresh.
    if (goingOn && !ahead->answers.empty() && ahead->answers.front().reply.size() <= *call.dataLength &&
        committedChanges(*handle) == ahead->changes) {
        WalkAnswer next = std::move(ahead->answers.front());
        ahead->answers.pop_front();
        const int result = answer(call, *handle, key, next);
        ahead->position = cursor.position;
        ahead->ordered = cursor.ordered;
        return result;
    }
    ahead.reset();

    int result = SQLITE_OK;
    Store& store = storeOf(*handle->file, false, result);
    Statement* statement = result == SQLITE_OK
                               ? store.keyed(forward ? Query::WalkForward : Query::WalkBackward, call.keyNumber, result)
                               : nullptr;
    if (!statement)
        return statusOf(result);
    const Use use(*statement);
    use->bind(1, std::string_view(cursor.ordered)).bind(2, cursor.position);
    const ExtendedRead& descriptor = *handle->descriptor;
    WalkAnswer first = walkOnce(*use, store, descriptor, call, forward);

    // Only a second read of the same walk reads ahead: a single search should not pay for it.
    const bool readOn = goingOn && first.goesOn;
    ReadAhead next{.descriptor = handle->descriptorBytes, .key = call.keyNumber, .forward = forward};
    if (readOn) {
        // The walk still stands on a row here, so SQLite keeps its read transaction open and the
        // later answers show the same state of the file as the first. Without a counter nothing is
        // read ahead.
        if (const auto changes = committedChanges(*handle)) {
            next.changes = *changes;
            for (int rows = 0; next.answers.size() < kAnswersAhead && rows < kRowsAhead;) {
                WalkAnswer later = walkOnce(*use, store, descriptor, call, forward);
                // Errors are not kept: a call that gets that far meets them itself. The end of the
                // file is kept, as the last answer.
                if (later.status != status::kOk && later.status != status::kRejectLimit &&
                    later.status != status::kEndOfFile)
                    break;
                const bool goesOn = later.goesOn;
                rows += later.rows;
                next.answers.push_back(std::move(later));
                if (!goesOn)
                    break;
            }
        }
    }
    // Must follow the reading ahead: it overwrites the data length with the size of the reply, and
    // walkOnce takes that length for the size of the buffer.
    result = answer(call, *handle, key, first);
    next.position = cursor.position;
    next.ordered = cursor.ordered;
    ahead = std::move(next);
    return result;
}

}  // namespace records
