#pragma once

#include "platform/os/file_error.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class Access { Read, ReadWrite };

/// What other openers, in this process or any other, may not do while the file is open.
enum class Deny { None, All };

enum class Create {
    Never,
    IfMissing,
    Empty,  ///< Created when missing, emptied otherwise.
    New,    ///< Fails with FileError::Exists rather than open a file that is there.
};

enum class Privacy { Normal, OwnerOnly };

enum class Overwrite { No, Yes };

/// What a power cut may still do to a file that has been saved. The death of a process does nothing to any.
enum class Durability {
    Scratch,   ///< Anything. Should the file come to be kept, renameFile() syncs it.
    OldOrNew,  ///< Bring back, whole, the file that it replaced.
    Lasting,   ///< Nothing.
};

/// Long enough to outlast another workstation's read or save of a small file.
inline constexpr std::chrono::milliseconds kUsualPatience{100};

struct OpenOptions {
    Access access = Access::Read;
    Create create = Create::Never;
    Deny deny = Deny::None;
    Privacy privacy = Privacy::Normal;
    std::chrono::microseconds patience = kUsualPatience;  ///< How long to keep trying a busy file.
};

/// An open file. While it is open nobody else can delete, rename or replace it, or open it with Deny::All.
/// Paths are stored paths (see path_resolver.h), and lastError() explains every failure.
class File {
public:
    [[nodiscard]] static std::optional<File> open(std::string_view path, const OpenOptions& options = {});

    /// An empty file to write, whether or not one was there. For a file that matters, use AtomicFile.
    [[nodiscard]] static std::optional<File> create(std::string_view path, Privacy privacy = Privacy::Normal);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    /// The number of bytes read, which is short only at the end of the file.
    [[nodiscard]] std::optional<std::size_t> readAt(std::int64_t offset, std::span<char> buffer) const;
    [[nodiscard]] std::optional<std::string> readAll() const;

    /// False unless every byte was written.
    [[nodiscard]] bool writeAt(std::int64_t offset, std::string_view bytes);

    // The same at the file's position, which moves on.
    [[nodiscard]] std::optional<std::size_t> read(std::span<char> buffer);
    [[nodiscard]] bool write(std::string_view bytes);
    [[nodiscard]] std::int64_t position() const { return position_; }
    void seek(std::int64_t offset) { position_ = offset; }

    [[nodiscard]] std::optional<std::int64_t> size() const;
    [[nodiscard]] bool truncate(std::int64_t size);

    /// Returns once the data is on the disk. A new file also needs syncFolder().
    [[nodiscard]] bool sync();

    /// Has the system begin to put the data on the disk, without waiting: a sync() after it waits less. Promises
    /// nothing of its own.
    void startSync();

    /// One try, without waiting. The lock belongs to this object and ends with it; a read-only file can lock too.
    [[nodiscard]] bool tryLock(std::int64_t offset, std::int64_t length);
    bool unlock(std::int64_t offset, std::int64_t length);

    [[nodiscard]] bool isOpenElsewhere() const;

    /// Changes the deny mode of the open file. Deny::All needs write access and fails while it is open elsewhere.
    [[nodiscard]] bool setDeny(Deny deny);

    /// Renames a synced file of the same folder over this one, which must be open nowhere else and is not let go
    /// meanwhile. Afterwards this object holds only the old, nameless bytes: close it.
    [[nodiscard]] bool replaceWith(std::string_view sourcePath);

private:
    friend class RealFile;
    File(int descriptor, std::string realPath, bool writable);

    int descriptor_;
    std::string realPath_;
    bool writable_;
    std::int64_t position_ = 0;
};

}  // namespace platform
