#pragma once

// What the sources of this folder share below the resolver. Paths here are the real ones.

#include "platform/os/file.h"
#include "platform/os/file_system.h"

#include <filesystem>

namespace platform {

/// Every open file holds a lock on this byte, shared or exclusive by its deny mode. No data lies so far out.
inline constexpr std::int64_t kPresenceByte = std::int64_t{1} << 62;
inline constexpr std::int64_t kAppendByte = kPresenceByte + 2;

/// Records an errno value for lastError(), and gives false.
bool fail(int errorNumber);

/// Passes on the outcome of a system call that returns 0 or sets errno.
bool succeeded(long result);

class RealFile {
public:
    [[nodiscard]] static std::optional<File> open(const std::string& path, const OpenOptions& options);

    /// Holds a file against everyone else, to delete or rename it.
    [[nodiscard]] static std::optional<File> seize(const std::string& path, Access access);

    /// Renames a file that the caller holds, holding the target meanwhile. Lasting syncs the target's folder.
    [[nodiscard]] static bool rename(const std::string& source, const std::string& target, Overwrite overwrite,
                                     Durability durability = Durability::Lasting);

    [[nodiscard]] static bool syncFolder(const std::filesystem::path& folder);

private:
    static std::optional<File> openOnce(const std::string& path, const OpenOptions& options);
    static bool announce(File& file, Deny deny);
};

}  // namespace platform
