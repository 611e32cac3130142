#pragma once

// The documents of one import file enter the outgoing queue as one step, which a stop at any point leaves in a state
// that the next import, or the next start of the import screen, settles (docs/formats/import.md):
// 0. what an earlier import left is settled, and the imported file's identity taken, before the plug-in reads it:
//    finishing an earlier batch may delete the very file, and a file rewritten while it is read is not the one read
// 1. the batch file names the imported file and that identity, synced;   a stop here leaves only that: it is removed
// 2. for each document a line with its name, size and digest, synced; then its file, synced; then its row;
//    a stop here: every row and file that a line names and that is still as it was written is taken back, row first
// 3. the line END, synced;   the commit point
// 4. with the delete flag the imported file goes, unless it changed meanwhile; then the batch file;
//    a stop here: this step is done again
// A batch left by a stopped import that cannot be settled stops every import until it can: the file is not read.

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file.h"

#include <optional>

namespace intakedesk {

enum class Destination { ImportList, Preparation };

/// What tells the imported file from a file written over it: its size and a digest of its bytes. Empty for a file
/// that cannot be read.
std::string identityOf(std::string_view path);

/// The imported documents of one file. Destroyed without end(), it takes them out again, so that importing the file
/// once more doubles nothing.
class ImportBatch {
public:
    /// `identity` is the file's before its plug-in read it (identityOf), and an earlier import must have been settled
    /// (settleImport). Throws ImportError when the batch cannot be marked, or an earlier one is still there: nothing
    /// is queued then.
    ImportBatch(int type, std::string_view importedFile, std::string_view identity, bool deletesFile);
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;
    ~ImportBatch();

    /// Throws ImportError.
    void add(const core::SimpleTask& document, std::string_view comment, Destination destination);

    /// Makes the batch last, and then deletes the imported file if it is to go. Throws ImportError when the batch
    /// could not be made to last: it is taken back then. A file that cannot be deleted is told in the returned text,
    /// and the next import tries again before it begins.
    [[nodiscard]] std::optional<std::string> end();

private:
    [[nodiscard]] bool tryNote(std::string_view line);

    int type_;
    std::optional<platform::File> mark_;
    bool ended_ = false;
};

/// Finishes or takes back the batch that a stopped import left, if any. Call it holding the import lock. The text of
/// what stays unsettled, which the next call tries again.
std::optional<std::string> settleImport();

}  // namespace intakedesk
