#pragma once

#include "tests/support/file_faults/file_faults.h"

#include <filesystem>
#include <string_view>

namespace test {

/// While it lives, notes the names that a folder holds each time the process syncs that folder: a name that no sync
/// saw would be lost by a power cut, however well its file's bytes were synced. One at a time.
class FolderSyncs {
public:
    FolderSyncs();
    ~FolderSyncs();
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;

    /// Whether the folder held that name at one of its syncs.
    [[nodiscard]] bool saw(const std::filesystem::path& folder, std::string_view name) const;

private:
    FileEventWatch watch_;
};

}  // namespace test
