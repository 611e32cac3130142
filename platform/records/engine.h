#pragma once

// The record manager's state in this process: the open files, the position blocks that name them, their record
// locks and the transaction over all of them.

#include "platform/os/file.h"
#include "platform/records/btrcall.h"
#include "platform/records/extended_read.h"
#include "platform/records/record_file.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace records {

/// The buffers of one call.
struct Call {
    int operation = 0;  ///< Without its lock bias.
    int bias = 0;
    PositionBlock* position = nullptr;
    char* data = nullptr;
    std::uint32_t* dataLength = nullptr;
    char* key = nullptr;
    std::uint8_t keyLength = 0;
    int keyNumber = 0;

    [[nodiscard]] std::string_view dataIn() const { return {data, data ? *dataLength : 0}; }
    [[nodiscard]] std::string_view keyIn() const { return {key, key ? keyLength : 0U}; }
    /// The text in the key buffer, up to its terminator.
    [[nodiscard]] std::string keyText() const;
    /// The text in the data buffer, up to its terminator.
    [[nodiscard]] std::string dataText() const;
};

/// One record file, open in this process through one or more position blocks.
struct OpenFile {
    std::string storedPath;
    std::string realPath;
    FileSpec spec;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Store> store;
    Owner owner;
    std::uint64_t changes = 0;  ///< Made by this process, committed or not.
};

/// Where a position block stands.
struct Cursor {
    int key = -1;
    std::int64_t position = 0;  ///< 0: nowhere.
    std::string ordered;        ///< The ordered key there.
    bool hasRecord = false;     ///< A current record, which update and delete need.
    std::string record;         ///< As it was read, to see whether someone changed it since.

    /// A walk from the first or the last record, and how the file stood when it began.
    struct Walk {
        bool forward = true;
        std::int64_t records = 0;
        std::optional<std::uint32_t> committed;
        std::uint64_t changes = 0;
    };
    std::optional<Walk> walk;
};

/// What one extended read answers.
struct WalkAnswer {
    int status = 0;
    std::string reply;
    std::optional<Row> place;  ///< Where it leaves the position block; none: where it was.
    int rows = 0;              ///< Examined.
    /// The walk stands just past the answer's place, where the next answer begins. Not so once it has run to the
    /// end, where SQLite would begin it again, nor past a record that the buffer could not take.
    bool goesOn = false;
};

/// The answers of the next extended reads, found while the file was read for an earlier one. They hold while the
/// file is unchanged and the caller goes on from where the last answer left it.
struct ReadAhead {
    std::string descriptor;
    int key = 0;
    bool forward = true;
    std::int64_t position = 0;  ///< Where the next read must begin.
    std::string ordered;
    std::uint32_t changes = 0;  ///< The file's change counter when they were found.
    std::deque<WalkAnswer> answers;
};

struct Handle {
    std::shared_ptr<OpenFile> file;
    std::optional<platform::File> presence;  ///< Announces the open and holds the record locks.
    bool readOnly = false;
    bool exclusive = false;
    bool ownerGiven = false;
    Cursor cursor;
    std::int64_t singleLock = 0;
    std::set<std::int64_t> multipleLocks;
    std::string descriptorBytes;  ///< Of the last extended read, and what they mean.
    std::optional<ExtendedRead> descriptor;
    std::optional<ReadAhead> readAhead;
};

/// Each file that a transaction writes is in a SQLite transaction of its own connection from its first write on; the
/// end commits them all together (multi_file_commit.h).
struct Transaction {
    std::vector<std::shared_ptr<OpenFile>> written;
    /// Closing a descriptor of a file would drop SQLite's own locks on it, so closes wait for the end.
    std::vector<platform::File> closedMeanwhile;
};

class Engine {
public:
    int call(Call& call);

private:
    // Files
    int open(Call& call);
    int close(Call& call);
    int create(Call& call);
    static int playBackJournal(const std::string& path);
    int stat(Call& call);
    int setOwner(Call& call);
    int clearOwner(Call& call);
    int reset();
    static int version(Call& call);

    // Records
    int read(Call& call, Query query, bool keyOnly);
    /// Counts the records that a walk from the first or the last one has met.
    static void countWalk(Handle& handle, Query query);
    /// What a walk that found no further record answers: the end, or, where the file says there is more, damage.
    int endOfWalk(Handle& handle, Store& store, int keyNumber, Query query);
    /// SQLite's count of the commits to the file, from its header.
    static std::optional<std::uint32_t> committedChanges(Handle& handle);
    int getDirect(Call& call);
    int getPosition(Call& call);
    int extendedRead(Call& call, bool forward);
    /// Steps the walk on from where it stands, as far as one extended read goes.
    static WalkAnswer walkOnce(Statement& walk, Store& store, const ExtendedRead& descriptor, const Call& call,
                               bool forward);
    int answer(Call& call, Handle& handle, const Key& key, WalkAnswer& answer);
    int insert(Call& call);
    int update(Call& call);
    int remove(Call& call);
    int unlock(Call& call);

    // Transactions
    int begin();
    int end();
    int abort();
    void finishTransaction();

    Handle* handleOf(const Call& call);
    /// The position block of a call and the key it names; without a key, the status says why.
    struct Keyed {
        Handle* handle = nullptr;
        const Key* key = nullptr;
        int status = status::kOk;
    };
    Keyed keyedOf(const Call& call);
    /// Makes the place of a position block one in that key.
    static int placeIn(Cursor& cursor, const Key& key, int keyNumber);
    Store& storeOf(OpenFile& file, bool writing, int& result);
    std::shared_ptr<OpenFile> sharedFile(const std::string& storedPath, const std::string& realPath, int& result);
    /// The file when a position block of this process has it open.
    std::shared_ptr<OpenFile> openHere(const std::string& realPath);
    void release(Handle& handle);
    void closePresence(Handle& handle);

    int lockRecord(Handle& handle, int bias, std::int64_t position);
    bool isLockedByOther(Handle& handle, std::int64_t position);
    void unlockRecord(Handle& handle, std::int64_t position);
    int deliver(Call& call, Handle& handle, int key, const Row& row, bool keyOnly);
    int currentOf(Handle& handle, Store& store, std::string& record);
    int recordOf(Store& store, std::int64_t position, Row& row);
    int prepareRecord(Call& call, const OpenFile& file, std::string& record) const;
    int assignAutoIncrements(Store& store, const FileSpec& spec, Call& call, std::string& record);
    /// Runs `body(handle, store)` as one change: in the transaction, or else in a transaction of its own.
    template <typename Body>
    int change(const Call& call, Body&& body);

    std::map<std::uint64_t, Handle> handles_;
    std::uint64_t nextHandle_ = 1;
    std::map<std::string, std::weak_ptr<OpenFile>> files_;  ///< By real path.
    std::optional<Transaction> transaction_;
};

}  // namespace records
