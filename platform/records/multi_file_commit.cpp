#include "platform/records/multi_file_commit.h"

#include "platform/os/byte_order.h"
#include "platform/os/random.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace records {
namespace {

// The rollback journal as SQLite's file format describes it: a header that gives the sector and page sizes, and, for
// a commit over several databases, the super-journal's name at the end, after the page number of the lock page.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kJournalHeader = 28;
constexpr int kSectorSizeAt = 20;
constexpr int kPageSizeAt = 24;
constexpr std::size_t kNumberSize = 4;  ///< Its numbers, high byte first.
constexpr std::int64_t kLockByte = 0x40000000;
constexpr std::uint32_t kMinSector = 32;
constexpr std::uint32_t kMaxSector = 65536;
constexpr int kNameTries = 16;

constexpr int kFolderSyncTries = 3;

sqlite3_vfs* base = nullptr;

/// Puts the names of the file's folder on the disk: those made and those deleted. It allocates nothing, as it comes
/// after a commit, which nothing may undo.
bool syncFolderOf(const char* path)
{
    std::array<char, PATH_MAX> folder{};
    const char* slash = std::strrchr(path, '/');
    const std::size_t length = slash ? static_cast<std::size_t>(slash - path) : 0;
    if (length >= folder.size())
        return false;
    std::memcpy(folder.data(), path, length);
    if (!slash)
        folder[0] = '.';
    else if (length == 0)
        folder[0] = '/';
    const int descriptor = ::open(folder.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    ::close(descriptor);
    return synced;
}

void syncFolderPatiently(const char* path)
{
    for (int tries = 0; tries < kFolderSyncTries && !syncFolderOf(path); ++tries) {
    }
}

/// A file of the system's VFS, whose unlocks wait while a commit over several databases needs them to.
struct alignas(sqlite3_int64) File {
    sqlite3_file file;
    bool holding = false;
    bool unlockDeferred = false;
    int level = SQLITE_LOCK_NONE;  ///< The lock the connection takes itself to have, while holding.
    /// A journal just made, whose name is not yet on the disk; SQLite's own sync of its folder lets a failure pass.
    const char* unsyncedName = nullptr;

    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    [[nodiscard]] const sqlite3_io_methods& methods() { return *inner()->pMethods; }
};
// The system's file follows, aligned as SQLite aligns what it allocates: to eight bytes, no more.
static_assert(sizeof(File) % alignof(sqlite3_int64) == 0);

File* fileOf(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file);
}

void release(File& file)
{
    file.holding = false;
    if (file.unlockDeferred && file.level <= SQLITE_LOCK_SHARED)
        file.methods().xUnlock(file.inner(), file.level);
    file.unlockDeferred = false;
}

/// The journals of a commit over several databases, by name, and the super-journal that each must name.
struct Keeping {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> superJournalOf;
    std::vector<std::string> kept;
};

Keeping& keeping()
{
    static Keeping journals;
    return journals;
}

/// A file of the system's VFS, opened by name, closed when it goes.
class BaseFile {
public:
    BaseFile() : storage_(std::make_unique<char[]>(static_cast<std::size_t>(base->szOsFile))) {}
    ~BaseFile()
    {
        if (file()->pMethods)
            file()->pMethods->xClose(file());
    }
    BaseFile(const BaseFile&) = delete;
    BaseFile& operator=(const BaseFile&) = delete;

    int open(const std::string& name, int flags)
    {
        file()->pMethods = nullptr;
        return base->xOpen(base, name.c_str(), file(), flags, nullptr);
    }
    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(storage_.get()); }
    const sqlite3_io_methods& methods() { return *file()->pMethods; }

private:
    std::unique_ptr<char[]> storage_;
};

/// Makes a journal, written to its end, name the super-journal, as SQLite's own journals of a commit over several
/// databases do. From then on SQLite plays it back only while the super-journal exists.
int nameSuperJournal(const std::string& journal, const std::string& superJournal)
{
    BaseFile file;
    int result = file.open(journal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL);
    unsigned char header[kJournalHeader];
    if (result != SQLITE_OK || (result = file.methods().xRead(file.file(), header, sizeof header, 0)) != SQLITE_OK)
        return result;
    if (!std::equal(std::begin(kJournalMagic), std::end(kJournalMagic), header))
        return SQLITE_CORRUPT;
    const std::string_view headerBytes(reinterpret_cast<const char*>(header), sizeof header);
    const std::uint32_t sector = platform::getBigEndian(headerBytes, kSectorSizeAt, kNumberSize);
    const std::uint32_t page = platform::getBigEndian(headerBytes, kPageSizeAt, kNumberSize);
    if (sector < kMinSector || sector > kMaxSector || (sector & (sector - 1)) != 0 || page == 0)
        return SQLITE_CORRUPT;
    sqlite3_int64 size = 0;
    if ((result = file.methods().xFileSize(file.file(), &size)) != SQLITE_OK)
        return result;

    // At a sector of its own, where playing back finds no header.
    std::string tail = platform::bigEndian(static_cast<std::uint32_t>(kLockByte / page + 1), kNumberSize);
    tail += superJournal;
    std::uint32_t checksum = 0;
    for (const char c : superJournal)
        checksum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    tail += platform::bigEndian(static_cast<std::uint32_t>(superJournal.size()), kNumberSize);
    tail += platform::bigEndian(checksum, kNumberSize);
    tail.append(reinterpret_cast<const char*>(kJournalMagic), sizeof kJournalMagic);
    const sqlite3_int64 at = (size + sector - 1) / sector * sector;
    if ((result = file.methods().xWrite(file.file(), tail.data(), static_cast<int>(tail.size()), at)) != SQLITE_OK)
        return result;
    return file.methods().xSync(file.file(), SQLITE_SYNC_NORMAL);
}

/// SQLite calls back from C, which no exception may cross: one that a callback meets (an exhausted heap) is SQLite's
/// I/O error.
template <auto Callback>
struct Guarded;
template <typename... Arguments, int (*Callback)(Arguments...)>
struct Guarded<Callback> {
    static int call(Arguments... arguments) noexcept
    {
        try {
            return Callback(arguments...);
        } catch (...) {
            return SQLITE_IOERR;
        }
    }
};

// The io methods: the system's, but for unlocks while holding.
int fileClose(sqlite3_file* file)
{
    return fileOf(file)->methods().xClose(fileOf(file)->inner());
}
int fileRead(sqlite3_file* file, void* bytes, int amount, sqlite3_int64 offset)
{
    return fileOf(file)->methods().xRead(fileOf(file)->inner(), bytes, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* bytes, int amount, sqlite3_int64 offset)
{
    return fileOf(file)->methods().xWrite(fileOf(file)->inner(), bytes, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return fileOf(file)->methods().xTruncate(fileOf(file)->inner(), size);
}
int fileSync(sqlite3_file* file, int flags)
{
    File& self = *fileOf(file);
    const int result = self.methods().xSync(self.inner(), flags);
    if (result != SQLITE_OK || !self.unsyncedName)
        return result;
    // A journal that a power cut takes would leave its database half written: the commit stops here instead, before
    // the database is touched.
    if (!syncFolderOf(self.unsyncedName))
        return SQLITE_IOERR_DIR_FSYNC;
    self.unsyncedName = nullptr;
    return SQLITE_OK;
}
int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return fileOf(file)->methods().xFileSize(fileOf(file)->inner(), size);
}
int fileLock(sqlite3_file* file, int level)
{
    File& self = *fileOf(file);
    if (self.holding)
        self.level = level;
    return self.methods().xLock(self.inner(), level);
}
int fileUnlock(sqlite3_file* file, int level)
{
    File& self = *fileOf(file);
    if (!self.holding)
        return self.methods().xUnlock(self.inner(), level);
    self.level = level;
    self.unlockDeferred = true;
    return SQLITE_OK;
}
int fileCheckReservedLock(sqlite3_file* file, int* reserved)
{
    return fileOf(file)->methods().xCheckReservedLock(fileOf(file)->inner(), reserved);
}
int fileControl(sqlite3_file* file, int operation, void* argument)
{
    return fileOf(file)->methods().xFileControl(fileOf(file)->inner(), operation, argument);
}
int fileSectorSize(sqlite3_file* file)
{
    return fileOf(file)->methods().xSectorSize(fileOf(file)->inner());
}
int fileDeviceCharacteristics(sqlite3_file* file)
{
    return fileOf(file)->methods().xDeviceCharacteristics(fileOf(file)->inner());
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    File& self = *fileOf(file);
    return self.methods().iVersion >= 2 ? self.methods().xShmMap(self.inner(), region, size, extend, memory)
                                        : SQLITE_IOERR_SHMMAP;
}
int fileShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    File& self = *fileOf(file);
    return self.methods().iVersion >= 2 ? self.methods().xShmLock(self.inner(), offset, count, flags)
                                        : SQLITE_IOERR_SHMLOCK;
}
void fileShmBarrier(sqlite3_file* file)
{
    File& self = *fileOf(file);
    if (self.methods().iVersion >= 2)
        self.methods().xShmBarrier(self.inner());
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    File& self = *fileOf(file);
    return self.methods().iVersion >= 2 ? self.methods().xShmUnmap(self.inner(), deleteFlag) : SQLITE_OK;
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    File& self = *fileOf(file);
    if (self.methods().iVersion >= 3)
        return self.methods().xFetch(self.inner(), offset, amount, pointer);
    *pointer = nullptr;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    File& self = *fileOf(file);
    return self.methods().iVersion >= 3 ? self.methods().xUnfetch(self.inner(), offset, pointer) : SQLITE_OK;
}

constexpr sqlite3_io_methods kMethods{
    .iVersion = 3,
    .xClose = Guarded<fileClose>::call,
    .xRead = Guarded<fileRead>::call,
    .xWrite = Guarded<fileWrite>::call,
    .xTruncate = Guarded<fileTruncate>::call,
    .xSync = Guarded<fileSync>::call,
    .xFileSize = Guarded<fileSize>::call,
    .xLock = Guarded<fileLock>::call,
    .xUnlock = Guarded<fileUnlock>::call,
    .xCheckReservedLock = Guarded<fileCheckReservedLock>::call,
    .xFileControl = Guarded<fileControl>::call,
    .xSectorSize = Guarded<fileSectorSize>::call,
    .xDeviceCharacteristics = Guarded<fileDeviceCharacteristics>::call,
    .xShmMap = Guarded<fileShmMap>::call,
    .xShmLock = Guarded<fileShmLock>::call,
    .xShmBarrier = fileShmBarrier,
    .xShmUnmap = Guarded<fileShmUnmap>::call,
    .xFetch = Guarded<fileFetch>::call,
    .xUnfetch = Guarded<fileUnfetch>::call,
};

// The VFS methods: the system's, but that a journal of a commit over several databases is kept, naming the
// super-journal, where SQLite would delete it.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    File* self = new (file) File{};
    const int result = base->xOpen(base, name, self->inner(), flags, outFlags);
    self->file.pMethods = self->inner()->pMethods ? &kMethods : nullptr;
    // SQLite keeps the name until the file is closed.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && (flags & SQLITE_OPEN_CREATE) != 0)
        self->unsyncedName = name;
    return result;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    Keeping& journals = keeping();
    {
        const std::lock_guard lock(journals.mutex);
        if (const auto found = journals.superJournalOf.find(std::string_view(name));
            found != journals.superJournalOf.end()) {
            // Kept even when naming failed: the journal may name the super-journal in part or whole, and must be
            // played back while the super-journal is there.
            journals.kept.push_back(found->first);
            return nameSuperJournal(found->first, found->second);
        }
    }
    // SQLite asks for the folder to be synced after a journal is deleted, so that a power cut cannot bring the journal
    // back and have the next open undo the commit. Once the name is gone the commit is made: a folder that will not
    // sync is tried again, but the caller is not told that nothing was done.
    const int result = base->xDelete(base, name, 0);
    if (result == SQLITE_OK && (syncFolder & 1) != 0)
        syncFolderPatiently(name);
    return result;
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return base->xAccess(base, name, flags, result);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* full)
{
    return base->xFullPathname(base, name, size, full);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return base->xDlOpen(base, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* message)
{
    base->xDlError(base, size, message);
}
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return base->xDlSym(base, library, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* library)
{
    base->xDlClose(base, library);
}
int vfsRandomness(sqlite3_vfs*, int size, char* bytes)
{
    return base->xRandomness(base, size, bytes);
}
int vfsSleep(sqlite3_vfs*, int microseconds)
{
    return base->xSleep(base, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* now)
{
    return base->xCurrentTime(base, now);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* message)
{
    return base->xGetLastError ? base->xGetLastError(base, size, message) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return base->xCurrentTimeInt64(base, now);
}

sqlite3_vfs& registered()
{
    static sqlite3_vfs vfs = [] {
        base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs made{};
        made.iVersion = 2;
        made.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        made.mxPathname = base->mxPathname;
        made.zName = "records";
        made.xOpen = Guarded<vfsOpen>::call;
        made.xDelete = Guarded<vfsDelete>::call;
        made.xAccess = Guarded<vfsAccess>::call;
        made.xFullPathname = Guarded<vfsFullPathname>::call;
        made.xDlOpen = vfsDlOpen;
        made.xDlError = vfsDlError;
        made.xDlSym = vfsDlSym;
        made.xDlClose = vfsDlClose;
        made.xRandomness = Guarded<vfsRandomness>::call;
        made.xSleep = Guarded<vfsSleep>::call;
        made.xCurrentTime = Guarded<vfsCurrentTime>::call;
        made.xGetLastError = Guarded<vfsGetLastError>::call;
        made.xCurrentTimeInt64 = Guarded<vfsCurrentTimeInt64>::call;
        return made;
    }();
    static const bool done = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    static_cast<void>(done);
    return vfs;
}

/// The commit over several databases, step by step.
class Together {
public:
    explicit Together(std::span<Connection* const> connections)
    {
        for (Connection* connection : connections) {
            sqlite3_file* file = nullptr;
            sqlite3_file_control(connection->handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file);
            const sqlite3_filename name = sqlite3_db_filename(connection->handle(), "main");
            members_.push_back({.connection = connection,
                                .file = file && file->pMethods == &kMethods ? fileOf(file) : nullptr,
                                .database = name ? name : "",
                                .journal = name ? sqlite3_filename_journal(name) : ""});
        }
    }

    /// An exhausted heap is one more failure: before the moment of the commit every database is played back, after
    /// it the commit stands.
    int run() noexcept
    {
        try {
            return steps();
        } catch (...) {
            if (committed_) {
                // Journals left behind name a super-journal that is gone, and SQLite drops them.
                forget();
                for (const Member& member : members_)
                    release(*member.file);
                return SQLITE_OK;
            }
            try {
                return fail(SQLITE_NOMEM);
            } catch (...) {
                // Too little memory even to play back: the journals and the super-journal stay, and whoever uses a
                // database next plays it back.
                return SQLITE_NOMEM;
            }
        }
    }

private:
    int steps()
    {
        for (const Member& member : members_) {
            if (!member.file || member.journal.empty())
                return fail(SQLITE_MISUSE);
        }
        if (const int written = writeSuperJournal(); written != SQLITE_OK)
            return fail(written);
        {
            Keeping& journals = keeping();
            const std::lock_guard lock(journals.mutex);
            for (const Member& member : members_)
                journals.superJournalOf[member.journal] = superJournal_;
        }
        for (const Member& member : members_) {
            member.file->holding = true;
            if (const int result = member.connection->execute("COMMIT"); result != SQLITE_OK)
                return fail(result);
        }
        // The moment of the commit: from here on every database is new, whatever fails after.
        if (const int result = base->xDelete(base, superJournal_.c_str(), 0); result != SQLITE_OK) {
            // A deletion that failed, but for the name.
            int exists = 1;
            if (base->xAccess(base, superJournal_.c_str(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || exists)
                return fail(result);
        }
        committed_ = true;
        // Until its folder is synced, a power cut may bring the super-journal back, and the next start would play
        // every journal back. A folder that will not sync is no reason to tell the caller that nothing was done.
        syncFolderPatiently(superJournal_.c_str());
        // Each journal now names a super-journal that is gone: SQLite would drop one left behind.
        for (const std::string& journal : stopKeeping())
            base->xDelete(base, journal.c_str(), 0);
        for (const Member& member : members_)
            release(*member.file);
        return SQLITE_OK;
    }

    struct Member {
        Connection* connection;
        File* file;
        std::string database;
        std::string journal;
    };

    int writeSuperJournal()
    {
        std::string names;
        for (const Member& member : members_)
            names += member.journal + '\0';
        int result = SQLITE_OK;
        for (int tries = 0; tries < kNameTries; ++tries) {
            const std::string random = platform::randomBytes(4);
            // Named beside the first database, as SQLite names its own.
            superJournal_ = fmt::format("{}-mj{:02X}{:02X}{:02X}{:02X}", members_.front().database,
                                        static_cast<unsigned char>(random[0]), static_cast<unsigned char>(random[1]),
                                        static_cast<unsigned char>(random[2]), static_cast<unsigned char>(random[3]));
            BaseFile file;
            result = file.open(superJournal_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                                                  SQLITE_OPEN_SUPER_JOURNAL);
            if (result == SQLITE_CANTOPEN)
                continue;
            madeSuperJournal_ = result == SQLITE_OK;
            if (result == SQLITE_OK)
                result = file.methods().xWrite(file.file(), names.data(), static_cast<int>(names.size()), 0);
            if (result == SQLITE_OK)
                result = file.methods().xSync(file.file(), SQLITE_SYNC_NORMAL);
            // Journals that name a super-journal which a power cut took would be dropped, their databases committed.
            if (result == SQLITE_OK && !syncFolderOf(superJournal_.c_str()))
                result = SQLITE_IOERR_DIR_FSYNC;
            return result;
        }
        return result;
    }

    /// Drops this commit's notes of its journals, allocating nothing.
    void forget()
    {
        Keeping& journals = keeping();
        const std::lock_guard lock(journals.mutex);
        for (const Member& member : members_)
            journals.superJournalOf.erase(member.journal);
        std::erase_if(journals.kept, [&](const std::string& journal) {
            return std::any_of(members_.begin(), members_.end(),
                               [&](const Member& member) { return member.journal == journal; });
        });
    }

    std::vector<std::string> stopKeeping()
    {
        Keeping& journals = keeping();
        const std::lock_guard lock(journals.mutex);
        for (const Member& member : members_)
            journals.superJournalOf.erase(member.journal);
        std::vector<std::string> kept;
        std::erase_if(journals.kept, [&](const std::string& journal) {
            const bool ours = std::any_of(members_.begin(), members_.end(),
                                          [&](const Member& member) { return member.journal == journal; });
            if (ours)
                kept.push_back(journal);
            return ours;
        });
        return kept;
    }

    /// Leaves every database as it was before the transaction.
    int fail(int result)
    {
        const std::vector<std::string> kept = stopKeeping();
        for (const Member& member : members_) {
            if (member.file)
                release(*member.file);
            if (member.connection->inTransaction())
                member.connection->execute("ROLLBACK");
        }
        // A kept journal is a hot one while the super-journal exists, and so is one that was never named: the next
        // read plays it back, and the last played back deletes the super-journal. Another process may come first;
        // it plays back as well.
        for (const Member& member : members_)
            member.connection->execute("PRAGMA schema_version");
        if (madeSuperJournal_) {
            const bool named = std::any_of(kept.begin(), kept.end(), [](const std::string& journal) {
                int exists = 0;
                return base->xAccess(base, journal.c_str(), SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists;
            });
            if (!named)
                base->xDelete(base, superJournal_.c_str(), 0);
        }
        return result;
    }

    std::vector<Member> members_;
    std::string superJournal_;
    bool madeSuperJournal_ = false;
    bool committed_ = false;
};

}  // namespace

const char* multiFileVfs()
{
    return registered().zName;
}

int commitTogether(std::span<Connection* const> connections)
{
    std::vector<Connection*> writing;
    std::copy_if(connections.begin(), connections.end(), std::back_inserter(writing),
                 [](const Connection* connection) { return connection->inTransaction(); });
    if (writing.empty())
        return SQLITE_OK;
    if (writing.size() == 1) {
        const int result = writing.front()->execute("COMMIT");
        if (result != SQLITE_OK && writing.front()->inTransaction())
            writing.front()->execute("ROLLBACK");
        return result;
    }
    return Together(writing).run();
}

}  // namespace records
