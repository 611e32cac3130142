#pragma once

// The files of carriers and stores, wherever a stored path puts them: in a folder of the disk, in the floppy's folder,
// or on a token. A token is found in its reader and logged into with its PIN for each operation; the PIN is asked
// once and kept until it is refused or forgotten (carrier.h).

#include "platform/certs/code.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

struct StoredEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = -1;  ///< Unknown on a token.
};

/// What a folder holds, by name; a missing folder holds nothing.
[[nodiscard]] Outcome<std::vector<StoredEntry>> storedEntries(std::string_view folder);

/// A whole file; ReadFailed when it is missing.
[[nodiscard]] Outcome<std::string> readStored(std::string_view file);

enum class Replace { Allowed, Refused };

/// Writes a whole file readable by its owner only, making its folders; with Replace::Refused an existing file fails.
[[nodiscard]] Code writeStored(std::string_view file, std::string_view bytes, Replace replace = Replace::Allowed);

[[nodiscard]] Code removeStored(std::string_view file);
[[nodiscard]] Outcome<bool> storedExists(std::string_view path);
[[nodiscard]] Code makeStoredFolder(std::string_view folder);

/// The first of 0001, 0002, ... that the folder lacks, as tokens name their files.
[[nodiscard]] Outcome<std::string> freeNumberedName(std::string_view folder);

}  // namespace platform::certs
