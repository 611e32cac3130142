#pragma once

// How a document enters a queue: its file first, on the disk under its name, then the row that names it. A row that
// is refused takes back what the file did, so that the folder keeps no letter that no row will ever send, and that a
// second try would double; a file that a crash leaves with no row is removed at the next start (leftovers.h).
//
// A new text of a document that a row names never replaces the file in place, where it would sit beside the copy
// that was signed from the old one:
// 1. the new text under a new name, synced;      a crash here leaves a file that no row names
// 2. one row update: SOURCE = the new name, the type's first status, DEST empty;   the commit point
// 3. the old text and its DEST are deleted;      a crash here leaves files that no row names

#include "account/queue_bases.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {
class SimpleTask;
}

namespace account {

enum class QueueFailure {
    NotWritten,  ///< no free name, or the file could not be written: nothing changed
    NotQueued,   ///< the row was refused: the new file is gone again, and the former one is as it was
    Gone,        ///< the former file was a row's, and no row names it now: nothing changed
};

/// The queued file's path, or why there is none.
class QueuedDocument {
public:
    QueuedDocument(std::string path) : path_(std::move(path)) {}  // NOLINT: made from its path implicitly
    QueuedDocument(QueueFailure failure, std::string path = {})   // NOLINT: and from its failure
        : path_(std::move(path)), failure_(failure)
    {}

    explicit operator bool() const { return !failure_; }

    /// After a failure, the path that the file was to have, so that a message can name it; empty when no name was had.
    [[nodiscard]] const std::string& operator*() const { return path_; }
    [[nodiscard]] QueueFailure failure() const { return failure_.value_or(QueueFailure::NotWritten); }

private:
    std::string path_;
    std::optional<QueueFailure> failure_;
};

/// Where a document is queued: the folder in which a new one draws its name, and the base of its row.
struct QueuePlace {
    std::string folder;
    QueueBase base = QueueBase::Outgoing;
    FormerFile formerFile = FormerFile::MaybeUnqueued;  ///< for a new text of a former file: see moveTask()
};

/// The send folder and the outgoing base.
[[nodiscard]] QueuePlace outgoingQueue();

/// Writes a document and queues it with its type and comment. An empty path draws the folder's next free name; the
/// path of a document already there gives it a new text under the next free name of its own folder (see above), and
/// the path of the queued file is then that new one; `status` says what becomes of the row's STAT then. A former file
/// that no row named as its SOURCE is left where it is. view/messages.h tells a failure in the system's words.
[[nodiscard]] QueuedDocument queueDocument(std::string_view path, std::string_view bytes, int type,
                                           std::string_view comment, const QueuePlace& place = outgoingQueue(),
                                           MovedStatus status = MovedStatus::Restarted);

/// The same for a task document, whose text is made once its name is drawn: a text that cannot be made (a line too
/// long for the format) fails as a file that could not be written under that name.
[[nodiscard]] QueuedDocument queueDocument(std::string_view path, const core::SimpleTask& document, int type,
                                           std::string_view comment, const QueuePlace& place = outgoingQueue());

}  // namespace account
