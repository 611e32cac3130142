#pragma once

// How a document enters the outgoing queue: its file first, on the disk under its name, then the row that names it.
// A row that is refused takes back what the file did, so that the send folder keeps no letter that no row will ever
// send, and that a second try would double.

#include <optional>
#include <string>
#include <string_view>

namespace core {
class SimpleTask;
}

namespace account {

enum class QueueFailure {
    NotWritten,   ///< no free name, or the file could not be written: nothing changed
    NotQueued,    ///< the row was refused: the new file is gone again, or the replaced one is back as it was
    NotRestored,  ///< the row was refused, and the file that it was to replace could not be put back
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

/// Writes a document of the send folder and queues it in the outgoing base with its type and comment. An empty path
/// draws the folder's next free name; the path of a document already there replaces its bytes and starts its row
/// afresh. view/messages.h tells a failure in the system's words.
[[nodiscard]] QueuedDocument queueDocument(std::string_view path, std::string_view bytes, int type,
                                           std::string_view comment);

/// The same for a task document, whose text is made once its name is drawn: a text that cannot be made (a line too
/// long for the format) fails as a file that could not be written under that name.
[[nodiscard]] QueuedDocument queueDocument(std::string_view path, const core::SimpleTask& document, int type,
                                           std::string_view comment);

}  // namespace account
