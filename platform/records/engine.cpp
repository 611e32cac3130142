/*
 * Carries out the record manager's operations on SQLite files. call() picks the method, and a
 * position block holds just a mark and a number by which handleOf() finds the handle. Handles on
 * the same file share one OpenFile with its connection, found in files_ by canonical path, while
 * each has its own descriptor, locks and rights. A descriptor given up during a transaction is
 * handed to that transaction instead of being closed, because closing it would drop SQLite's
 * locks.
 */
#include "platform/records/engine.h"

#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/random.h"
#include "platform/records/owner.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace records {
namespace {

constexpr std::string_view kBlockMark = "RecB";
constexpr std::size_t kMaxOwnerName = 8;
// The highest access that setOwner() takes. An odd access lets a caller without the name read.
constexpr int kOwnerAccessLimit = 3;
/// What version answers: a version, a revision and a product letter.
constexpr std::uint16_t kVersion = 7;
constexpr std::uint16_t kRevision = 0;
constexpr char kProduct = 'S';
constexpr std::size_t kVersionReply = 5;
constexpr std::chrono::milliseconds kOpenPatience{10'000};

// Gives 0, which stands for no handle, when the block lacks the mark, as one that was never opened
// or has been closed does.
std::uint64_t handleIn(const PositionBlock& block)
{
    if (std::string_view(block.data(), kBlockMark.size()) != kBlockMark)
        return 0;
    std::uint64_t id = 0;
    // Copied bytewise, since the number follows a four-byte mark and need not be aligned.
    std::memcpy(&id, block.data() + kBlockMark.size(), sizeof id);
    return id;
}

void writeHandle(PositionBlock& block, std::uint64_t id)
{
    block.fill('\0');
    if (id == 0)
        return;
    std::memcpy(block.data(), kBlockMark.data(), kBlockMark.size());
    std::memcpy(block.data() + kBlockMark.size(), &id, sizeof id);
}

// Stops at the first zero byte, or takes the whole buffer when there is none, so a caller need not
// terminate a name that fills its buffer.
std::string textIn(std::string_view bytes)
{
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// Makes different spellings of a path, or a symbolic link to it, one key in files_. When the path
// cannot be resolved it is used as given.
std::string canonical(const std::filesystem::path& path)
{
    std::error_code error;
    const auto result = std::filesystem::weakly_canonical(path, error);
    return error ? path.string() : result.string();
}

/// Puts the new file in the old one's place. A rename of a file that this process holds, as platform::renameFile()
/// will not make one, and then the folder synced.
bool replaceHeld(const std::string& fresh, const std::string& path, bool isHeld)
{
    if (!isHeld)
        return platform::renameFile(fresh, path);
    auto made = platform::File::open(fresh, {.access = platform::Access::ReadWrite});
    // The content must be on disk before it takes the old name; otherwise a crash just after the
    // rename could leave an incomplete file in place of the old one.
    if (!made || !made->sync())
        return false;
    made.reset();
    if (std::rename(platform::resolvePath(fresh).c_str(), platform::resolvePath(path).c_str()) != 0)
        return false;
    // The folder keeps its separator, so "a/b.dat" gives "a/", and a bare name gives an empty
    // folder.
    const auto end = path.find_last_of("\\/");
    return platform::syncFolder(end == std::string::npos ? std::string() : path.substr(0, end + 1));
}

}  // namespace

std::string Call::keyText() const
{
    return textIn(keyIn());
}

std::string Call::dataText() const
{
    return textIn(dataIn());
}

int Engine::call(Call& call)
{
    static constexpr struct {
        int operation;
        Query query;
    } kReads[] = {
        {op::kGetEqual, Query::Equal},
        {op::kGetNext, Query::Next},
        {op::kGetPrevious, Query::Previous},
        {op::kGetGreater, Query::Greater},
        {op::kGetGreaterOrEqual, Query::GreaterOrEqual},
        {op::kGetLess, Query::Less},
        {op::kGetLessOrEqual, Query::LessOrEqual},
        {op::kGetFirst, Query::First},
        {op::kGetLast, Query::Last},
    };
    // Operation 6 reads the next record and 56 runs the same query for the key alone, which the
    // last argument tells read().
    for (const auto& [operation, query] : kReads) {
        if (call.operation == operation || call.operation == operation + op::kKeyOnly)
            return read(call, query, call.operation != operation);
    }
    switch (call.operation) {
    case op::kOpen:
        return open(call);
    case op::kClose:
        return close(call);
    case op::kInsert:
        return insert(call);
    case op::kUpdate:
        return update(call);
    case op::kDelete:
        return remove(call);
    case op::kCreate:
        return create(call);
    case op::kStat:
        return stat(call);
    // Both kinds of transaction begin alike; the engine does not tell them apart afterwards.
    case op::kBeginTransaction:
    case op::kBeginConcurrentTransaction:
        return begin();
    case op::kEndTransaction:
        return end();
    case op::kAbortTransaction:
        return abort();
    case op::kGetPosition:
        return getPosition(call);
    case op::kGetDirect:
        return getDirect(call);
    case op::kVersion:
        return version(call);
    case op::kUnlock:
        return unlock(call);
    case op::kReset:
        return reset();
    case op::kSetOwner:
        return setOwner(call);
    case op::kClearOwner:
        return clearOwner(call);
    case op::kGetNextExtended:
        return extendedRead(call, true);
    case op::kGetPreviousExtended:
        return extendedRead(call, false);
    default:
        return status::kInvalidOperation;
    }
}

Handle* Engine::handleOf(const Call& call)
{
    if (!call.position)
        return nullptr;
    const auto found = handles_.find(handleIn(*call.position));
    return found == handles_.end() ? nullptr : &found->second;
}

// files_ holds weak pointers, so a file that nobody uses any more gives null just as an unknown
// one does.
std::shared_ptr<OpenFile> Engine::openHere(const std::string& realPath)
{
    const auto found = files_.find(canonical(realPath));
    return found == files_.end() ? nullptr : found->second.lock();
}

// Gives the process's one OpenFile for the path, or builds it: connection, structure, store, then
// owner. It is entered in files_ after all of these succeed, and a failure before that drops the
// connection and puts the reason in the result. For a file already known the result is left alone,
// so the caller must preset it.
std::shared_ptr<OpenFile> Engine::sharedFile(const std::string& storedPath, const std::string& realPath, int& result)
{
    const std::string name = canonical(realPath);
    if (auto known = files_[name].lock())
        return known;

    auto file = std::make_shared<OpenFile>();
    file->storedPath = storedPath;
    file->realPath = realPath;
    int sqliteResult = SQLITE_OK;
    file->connection = Connection::open(realPath, Connection::Mode::ReadWrite, sqliteResult);
    if (!file->connection) {
        result = statusOf(sqliteResult);
        return nullptr;
    }
    // Other workstations writing one record after another leave a reader only short gaps: an open waits longer for
    // one than a single call would.
    file->connection->setPatience(kOpenPatience);
    if ((result = readStructure(*file->connection, "main", file->spec)) != status::kOk)
        return nullptr;
    file->store = std::make_unique<Store>(*file->connection, "main", file->spec);

    Statement* owner = file->store->owner(sqliteResult);
    if (!owner) {
        result = statusOf(sqliteResult);
        return nullptr;
    }
    const Use use(*owner);
    if ((sqliteResult = use->step()) != SQLITE_ROW) {
        // The owner row is there even when no owner is set, so a database without it is not a
        // record file.
        result = sqliteResult == SQLITE_DONE ? status::kNotARecordFile : statusOf(sqliteResult);
        return nullptr;
    }
    // The long patience covers just the reads that open the file; later calls wait the usual time.
    file->connection->setPatience(Connection::kUsualPatience);
    file->owner = {.salt = std::string(use->blob(0)),
                   .hash = std::string(use->blob(1)),
                   .access = static_cast<int>(use->integer(2))};
    files_[name] = file;
    result = status::kOk;
    return file;
}

// The handle is stored and the position block written after every check has passed, so a failed
// open leaves the block as it was. The key buffer gives the path, the data buffer the owner name
// and the key number the mode.
int Engine::open(Call& call)
{
    if (!call.position)
        return status::kInvalidOperation;
    if (handleOf(call))
        return status::kInvalidOperation;  // still open: closing it first keeps its locks from leaking
    const std::string path = call.keyText();
    const std::string ownerName = call.dataText();
    if (path.empty())
        return status::kInvalidFileName;
    if (ownerName.size() > kMaxOwnerName)
        return status::kBadOwner;
    const bool exclusive = call.keyNumber == open_mode::kExclusive;
    bool readOnly = call.keyNumber == open_mode::kReadOnly;

    const std::string realPath = platform::resolvePath(path).string();
    if (!platform::isFile(path))
        return platform::exists(path) ? status::kInvalidFileName : status::kFileNotFound;

    // Within this process the position blocks answer for themselves: a failed open below would close a descriptor of
    // the file, and with it SQLite's own locks.
    if (const auto known = openHere(realPath)) {
        const bool anyExclusive = std::any_of(handles_.begin(), handles_.end(), [&](const auto& entry) {
            return entry.second.file == known && entry.second.exclusive;
        });
        // An exclusive open is refused while the file has any use here, and any open while an
        // exclusive handle has it.
        if (exclusive || anyExclusive)
            return status::kFileLocked;
    }
    auto presence = platform::File::open(path, {.access = platform::Access::ReadWrite,
                                                .deny = exclusive ? platform::Deny::All : platform::Deny::None,
                                                .patience = {}});
    // A file that may not be written is opened for reading instead, and the handle becomes
    // read-only whatever mode was asked for. An exclusive open is not lowered in this way and
    // reports the denial.
    if (!presence && platform::lastError() == platform::FileError::Denied && !exclusive) {
        presence = platform::File::open(path, {.patience = {}});
        readOnly = true;
    }
    if (!presence) {
        switch (platform::lastError()) {
        case platform::FileError::Busy:
            return status::kFileLocked;
        case platform::FileError::NotFound:
            return status::kFileNotFound;
        case platform::FileError::Denied:
            return status::kAccessDenied;
        default:
            return status::kIoError;
        }
    }

    int result = status::kOk;
    auto file = sharedFile(path, realPath, result);
    if (!file) {
        // On POSIX, closing one descriptor of a file drops all the locks that the process holds on
        // it, so during a transaction this one is kept open with the transaction.
        if (transaction_)
            transaction_->closedMeanwhile.push_back(std::move(*presence));
        return result;
    }

    Handle handle;
    if (file->owner.isSet()) {
        handle.ownerGiven = isOwner(ownerName, file->owner.salt, file->owner.hash);
        const bool mayRead = file->owner.access % 2 == 1;
        // A wrong name is refused even where reading is free to all. An empty name passes there,
        // but the handle is made read-only: with access 1 it may read, with access 2 it gets
        // status 51.
        if (!handle.ownerGiven && (!ownerName.empty() || !mayRead)) {
            if (transaction_)
                transaction_->closedMeanwhile.push_back(std::move(*presence));
            return status::kBadOwner;
        }
        readOnly = readOnly || !handle.ownerGiven;
    }
    handle.file = std::move(file);
    handle.presence = std::move(presence);
    handle.readOnly = readOnly;
    handle.exclusive = exclusive;
    // Each open takes a new number, so a stale copy of a closed block finds no handle.
    const std::uint64_t id = nextHandle_++;
    handles_.emplace(id, std::move(handle));
    writeHandle(*call.position, id);
    return status::kOk;
}

void Engine::closePresence(Handle& handle)
{
    if (!handle.presence)
        return;
    if (transaction_)
        transaction_->closedMeanwhile.push_back(std::move(*handle.presence));
    // Moving the file out leaves the optional filled with an emptied file; the reset marks the
    // handle as having none.
    handle.presence.reset();
}

void Engine::release(Handle& handle)
{
    if (handle.singleLock)
        unlockRecord(handle, handle.singleLock);
    // Loops over a copy, so that unlockRecord() may take positions out of the handle's own set
    // meanwhile.
    for (const std::int64_t position : std::set(handle.multipleLocks))
        unlockRecord(handle, position);
    closePresence(handle);
}

int Engine::close(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    // Must come before the erase, which destroys the record of what this handle has locked.
    release(*handle);
    handles_.erase(handleIn(*call.position));
    writeHandle(*call.position, 0);
    return status::kOk;
}

int Engine::reset()
{
    // Done while the handles still exist, so that abort() finds them and their files.
    if (transaction_)
        abort();
    for (auto& [id, handle] : handles_)
        release(handle);
    // The callers' blocks keep their old numbers, which now find nothing: using one gives status
    // 3, and opening with it again is accepted.
    handles_.clear();
    return status::kOk;
}

int Engine::create(Call& call)
{
    FileSpec spec;
    if (const int result = readCreationBlock(call.dataIn(), spec))
        return result;
    const std::string path = call.keyText();
    if (path.empty())
        return status::kInvalidFileName;
    // The old file is held as an exclusive open holds it from the check to the rename, so that no workstation opens
    // it and writes to it in between: that change would go with the file.
    std::optional<platform::File> held;
    if (platform::exists(path)) {
        if (!platform::isFile(path))
            return status::kInvalidFileName;
        // A negative key number asks for a new file only; 0 and above let the old one be replaced.
        if (call.keyNumber < 0)
            return status::kCreateError;
        // Answered from files_ before a descriptor is opened, because closing that descriptor
        // again would drop the locks of the connection in use here.
        if (openHere(platform::resolvePath(path).string()))
            return status::kFileLocked;
        // Replacing a file that a workstation is using would pull it from under that workstation.
        held = platform::File::open(
            path, {.access = platform::Access::ReadWrite, .deny = platform::Deny::All, .patience = {}});
        if (!held)
            return platform::lastError() == platform::FileError::Busy ? status::kFileLocked : status::kCreateError;
        if (const int result = playBackJournal(path); result != status::kOk)
            return result;
    }

    // The new file is made beside the old one and renamed over it, so that a failure leaves the old one.
    const std::string fresh = path + "~new";
    const std::string freshReal = platform::resolvePath(fresh).string();
    platform::removeFile(fresh);
    // A journal left by an interrupted create would otherwise be taken as belonging to the new
    // file.
    platform::removeFile(fresh + "-journal");
    if (const int result = createRecordFile(freshReal, spec); result != SQLITE_OK) {
        platform::removeFile(fresh);
        return result == SQLITE_CANTOPEN ? status::kCreateError : statusOf(result);
    }
    // A journal still beside the old file is not hot, and would be played back into the new one.
    platform::removeFile(path + "-journal");
    if (!replaceHeld(fresh, path, held.has_value())) {
        platform::removeFile(fresh);
        return status::kCreateError;
    }
    return status::kOk;
}

// A hot journal beside the file is a change that a writer did not finish. It is played back before anything touches
// the file, so that a create that is interrupted leaves the file as it was committed, not with that change in it.
int Engine::playBackJournal(const std::string& path)
{
    if (!platform::exists(path + "-journal"))
        return status::kOk;
    int result = SQLITE_OK;
    const auto old = Connection::open(platform::resolvePath(path).string(), Connection::Mode::ReadWrite, result);
    // Its first read plays the journal back. A file that is no database has no journal to play.
    if (old)
        result = old->execute("PRAGMA schema_version");
    // SQLite keeps the primary code in the low byte of an extended one: 266, a failed read, masks
    // to 10, the general I/O error. Any form of "not a database" thus counts as nothing to play
    // back, and the create goes on.
    return (result & 0xFF) == SQLITE_NOTADB ? status::kOk : statusOf(result);
}

int Engine::stat(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    int result = SQLITE_OK;
    Store& store = storeOf(*handle->file, false, result);
    // The statement is asked for when the store is ready; otherwise it stays null and the result
    // still holds the store's error.
    Statement* count = result == SQLITE_OK ? store.count(result) : nullptr;
    if (!count)
        return statusOf(result);
    std::int64_t records = 0;
    {
        const Use use(*count);
        if ((result = use->step()) != SQLITE_ROW)
            return statusOf(result);
        records = use->integer(0);
    }
    const std::string reply = statReply(handle->file->spec, static_cast<std::uint32_t>(records));
    // Unlike a read, a stat gives no partial answer: a short buffer and its length are left
    // untouched.
    if (!call.data || *call.dataLength < reply.size())
        return status::kBufferTooShort;
    std::memcpy(call.data, reply.data(), reply.size());
    *call.dataLength = static_cast<std::uint32_t>(reply.size());
    if (call.key && call.keyLength > 0)
        call.key[0] = '\0';
    return status::kOk;
}

int Engine::version(Call& call)
{
    if (!call.data || *call.dataLength < kVersionReply)
        return status::kBufferTooShort;
    std::string reply;
    // The reply is five bytes: 7 and 0 as 16-bit little-endian numbers, then the letter.
    platform::putLittleEndian(reply, 0, kVersion, 2);
    platform::putLittleEndian(reply, 2, kRevision, 2);
    reply.push_back(kProduct);
    std::memcpy(call.data, reply.data(), reply.size());
    *call.dataLength = static_cast<std::uint32_t>(reply.size());
    return status::kOk;
}

int Engine::setOwner(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    const std::string name = call.dataText();
    // The same name, of 1 to 8 bytes, must stand in both the data and the key buffer, and the key
    // number, 0 to 3, is the access granted without it.
    if (name.empty() || name.size() > kMaxOwnerName || call.keyText() != name || call.keyNumber < 0 ||
        call.keyNumber > kOwnerAccessLimit)
        return status::kBadOwner;
    OpenFile& file = *handle->file;
    if (file.owner.isSet())
        return status::kOwnerAlreadySet;
    if (handle->readOnly)
        return status::kAccessDenied;

    // A fresh salt makes the same name hash differently in each file. The file receives the salt,
    // the hash and the access, but not the name.
    Owner owner{.salt = platform::randomBytes(kOwnerSaltSize), .access = call.keyNumber};
    owner.hash = ownerHash(name, owner.salt);
    // An empty hash means that hashing failed, and must not be stored.
    if (owner.hash.empty())
        return status::kIoError;
    int result = SQLITE_OK;
    Store& store = storeOf(file, true, result);
    Statement* statement = result == SQLITE_OK ? store.setOwner(result) : nullptr;
    if (!statement)
        return statusOf(result);
    const Use use(*statement);
    use->bind(1, std::string_view(owner.salt)).bind(2, std::string_view(owner.hash)).bind(3, owner.access);
    if ((result = use->step()) != SQLITE_DONE)
        return statusOf(result);
    // Changed after the row is written, so that a failed write leaves memory and file in
    // agreement. All handles of this process on the file share this copy.
    file.owner = std::move(owner);
    // Lets this handle clear the owner without opening the file again. Other handles already open
    // have not given the name, and clearOwner() refuses them.
    handle->ownerGiven = true;
    return status::kOk;
}

int Engine::clearOwner(Call& call)
{
    Handle* handle = handleOf(call);
    if (!handle)
        return status::kFileNotOpen;
    OpenFile& file = *handle->file;
    // Clearing an owner that is not there succeeds, even through a read-only handle.
    if (!file.owner.isSet())
        return status::kOk;
    if (!handle->ownerGiven)
        return status::kBadOwner;
    if (handle->readOnly)
        return status::kAccessDenied;
    int result = SQLITE_OK;
    Store& store = storeOf(file, true, result);
    Statement* statement = result == SQLITE_OK ? store.setOwner(result) : nullptr;
    if (!statement)
        return statusOf(result);
    const Use use(*statement);
    // The salt and hash are not bound, and SQLite stores NULL for an unbound parameter. This needs
    // a statement that carries no bindings from an earlier setOwner().
    use->bind(3, std::int64_t{0});
    if ((result = use->step()) != SQLITE_DONE)
        return statusOf(result);
    // Handles that were made read-only for want of the name stay so until they are opened again.
    file.owner = {};
    return status::kOk;
}

}  // namespace records
