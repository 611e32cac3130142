#pragma once

// One commit over several SQLite databases, each on a connection of its own, that is atomic as SQLite's commit over
// attached databases is, and by the same means: before any database is written, a super-journal names the journal of
// each; each journal, once its database is written, names the super-journal and stays; deleting the super-journal is
// the moment of the commit. A process that dies before it leaves journals that SQLite plays back at the next use of
// each database, in whatever process; one that dies after leaves journals that name no super-journal, which SQLite
// drops. Until the moment of the commit no other connection may see a database written: each keeps its lock.

#include "platform/records/sqlite.h"

#include <span>

namespace records {

/// The SQLite VFS that the connections given to commitTogether() must have been opened with: the system's own, but
/// that it keeps the journals and locks of a commit over several databases until the commit is whole.
[[nodiscard]] const char* multiFileVfs();

/// Commits the transaction of every connection. On failure none of them is committed and none is left in a
/// transaction: a database written already is played back before the call returns, or by the next that uses it. The
/// SQLite result.
[[nodiscard]] int commitTogether(std::span<Connection* const> connections);

}  // namespace records
