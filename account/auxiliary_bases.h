#pragma once

// The small tables of the user folder beside the queues. A missing file is created.

#include "account/ext_dbf_table.h"

#include <string>
#include <vector>

namespace account {

/// Read receipts that await sending: ID_RECEIVE, TYPE, STAT, SEND, DATE, TIME, GUID.
using RIBase = ExtDBFTable;

/// The archives: NUM, NAME, PATH. Row 0 is the working archive, with kNoPath.
using ArchBase = ExtDBFTable;

/// Saved filters: NUM, NAME, FILTER. Row 0 is a placeholder.
using FilterBase = ExtDBFTable;

/// Correspondents: LOGIN, NAME.
using PostUserTable = ExtDBFTable;

inline constexpr std::string_view kNoPath = "***";

// The library keeps these two from their first opening until they are closed, at the latest by closeAllBase.
// Opening gives null on failure; the getters give null while the table is not open.

[[nodiscard]] std::string_view getRiInfoFile();
[[nodiscard]] RIBase* openRiBase();
[[nodiscard]] RIBase* getRIBase();
void closeRiBase();

[[nodiscard]] std::string_view getArchFile();
[[nodiscard]] ArchBase* openArchBase();
[[nodiscard]] ArchBase* getArchBase();
void closeArchBase();

/// The folders of the archives that a user folder's register names, not the working archive; none when it has no
/// register, which is then not made.
[[nodiscard]] std::vector<std::string> archiveFoldersOf(std::string_view userFolder);

/// The same, telling in `whole` whether the register was read to its end (or is not there).
[[nodiscard]] std::vector<std::string> archiveFoldersOf(std::string_view userFolder, bool& whole);

// These are the caller's; destroying one closes it.

/// Null on failure.
[[nodiscard]] std::unique_ptr<FilterBase> openFilterBase(std::string_view fileName);

/// Ask isOpened().
[[nodiscard]] std::unique_ptr<PostUserTable> createPostBase();

/// An empty memory table with the queue record's fields, for coding or sending a single document. Null on failure.
[[nodiscard]] std::unique_ptr<core::DTable> createMBase();

}  // namespace account
