#pragma once

// The eight queue bases of the user folder: one row for every document that is prepared, sent, received or filed.
// account/query_table.h has the table class, account/queue_row.h the fields of a row.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class DTable;
}

namespace account {

class QueryTable;

enum class QueueBase : int {
    None = -1,
    Outgoing = 0,
    Incoming = 1,
    OutgoingArchive = 2,
    IncomingArchive = 3,
    Pif = 4,
    SessionOutgoing = 5,
    SessionIncoming = 6,
    Auxiliary = 7,
};

/// The base's file name; empty for a number that is no base.
[[nodiscard]] std::string_view getQName(QueueBase base);

/// Opens the database session. Call it before the first openBase.
void initAllBase();

/// The base's one cached table, opened again if it was closed; null when it cannot be opened.
/// It lives until closeAllBase.
[[nodiscard]] QueryTable* openBase(QueueBase base);

/// Closes the file; the table stays cached.
void closeBase(QueueBase base);

/// Destroys every table that the library keeps, then packs the marked bases that no other process has open.
void closeAllBase();

/// Marks one of the first four bases to be packed by closeAllBase.
bool packQuery(QueueBase base);

/// Packs nothing: a base is only ever packed by closeAllBase.
bool packBase(QueueBase base);

/// The queue that the current screen shows, into which saved documents go.
void setCurQuery(QueueBase base);
[[nodiscard]] QueueBase getCurQuery();

/// The base's file in an archive folder, as a table of the caller's own. With an empty folder, openBase's table, which
/// the pointer then does not own. Null when it cannot be opened.
[[nodiscard]] std::shared_ptr<QueryTable> openArch(QueueBase base, std::string_view folder);

/// Moves an existing table over to the base's file in the folder (the user folder when empty).
bool reopenArch(QueryTable& table, std::string_view folder, QueueBase base);

/// Queues a document file, or starts the row that already names it afresh; that row becomes the table's current one.
/// False when the row could not be written, or the file's name is too long for it.
[[nodiscard]] bool appendTask(std::string_view path, int type, std::string_view comment, QueueBase base);

/// The status of a row that moves to a new text.
enum class MovedStatus {
    Restarted,         ///< the type's first status, as appendTask gives
    KeptUnlessSigned,  ///< kept while the row has no DEST, whose signatures the old text took away with it
};

/// Whether a new text may make a row for a former file that no row names.
enum class FormerFile {
    MaybeUnqueued,  ///< a file that no row names is queued under its new name with a new row
    Queued,         ///< the file was a row's when its text was read: with no row naming it now nothing is written
};

/// What the row that named a former file held before it moved; `existed` is false when a new row was made.
struct FormerRow {
    bool existed = false;
    std::string dest;
};

/// The same for a new text of a document under a new name: the row that names the former file comes to name the new
/// one, with no DEST, in one update (a new row when none named it). Nothing when the row could not be written.
[[nodiscard]] std::optional<FormerRow> moveTask(std::string_view formerPath, std::string_view path, int type,
                                                std::string_view comment, QueueBase base,
                                                MovedStatus status = MovedStatus::Restarted,
                                                FormerFile formerFile = FormerFile::MaybeUnqueued);

/// Deletes the base's current row.
[[nodiscard]] bool deleteTask(QueueBase base);

/// Sets READ, DATE and TIME in the table's record buffer, and keeps a receipt for the bank when a received document
/// leaves the flag "1". The caller updates the row. False, and READ as it was, when the receipt could not be kept.
bool makeReadFlag(core::DTable& table, std::string_view flag);

}  // namespace account
