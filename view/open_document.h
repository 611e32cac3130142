#pragma once

#include "account/queue_bases.h"
#include "kernel/data/taskfile/task_ini.h"

namespace wxf {

/// A document's file and queue row while it is on screen. Private to the library.
class OpenDocument {
public:
    /// With an empty file name the document is new, and gets a name in the folder when it is first saved.
    OpenDocument(int type, std::string_view folder, std::string_view fileName);
    ~OpenDocument();

    [[nodiscard]] core::SimpleTask& task() { return task_; }
    [[nodiscard]] bool isNew() const { return task_.fileName().empty(); }

    /// Starts from the file, or from nothing when the document is new.
    [[nodiscard]] bool read();

    /// Writes the file, then, given a comment and a current queue, its row there: a document that a row names gets its
    /// new text under a new name, which the row then names with its road started afresh. So does one saved without a
    /// comment, as the saves that queue nothing do, when a row names it: its row keeps its comment then. A document
    /// whose row was there when it was read and is gone now is not saved ("Документ не найден"). A failure is shown to
    /// the user, and leaves the two in step.
    [[nodiscard]] bool save(const std::optional<std::string>& rowComment);

    /// Writes what a script has changed since the save, in the same way.
    void writeLateChanges();

    /// False only when another user holds the document's row.
    [[nodiscard]] bool lockRow();
    void unlockRow();

private:
    bool write();
    bool store(const std::optional<std::string>& rowComment);
    /// The comment of the row of the current queue that names the file; empty when none does now but one did when
    /// it was read.
    [[nodiscard]] std::optional<std::string> commentOfRow(account::QueueBase base);

    int type_;
    std::string folder_;
    core::TaskINI task_;
    std::optional<std::string> savedText_;
    bool rowLocked_ = false;
    bool queuedAtRead_ = false;  ///< a row of the current queue named the file when it was read or last saved
};

}  // namespace wxf
