#pragma once

// The register of archives is one shared table, and its current record means "the archive on screen".

#include "account/queue_bases.h"
#include "kernel/data/tables/table_flags.h"

#include <optional>
#include <string>
#include <vector>

namespace docdesk {

struct Archive {
    std::string root;  ///< Empty for the working archive.

    /// The table of one of the two archive bases; null when it does not open.
    [[nodiscard]] std::shared_ptr<account::QueryTable> open(account::QueueBase base) const;

    /// The folder of that base's files.
    [[nodiscard]] std::string folder(account::QueueBase base) const;
};

/// Puts the register on the number after "@" in the name; without one, or when it is not there, on the first archive.
bool findArch(std::string_view entryName);

/// Nothing, after a message, when the register does not open.
[[nodiscard]] std::optional<Archive> currentArchive();

// These leave the register where it was.
[[nodiscard]] std::optional<Archive> archiveOfEntry(std::string_view entryName);
[[nodiscard]] std::vector<Archive> allArchives();

}  // namespace docdesk
