#pragma once

// The documents of one import file enter the outgoing queue as one step, which a stop at any point leaves in a state
// that the next import, or the next start of the import screen, settles (docs/formats/import.md). No document needs to
// last before the step ends, as the next start takes an unfinished step back whole; so the documents go in groups
// that grow to 128, whose lines and rows wait for the disk together:
// 0. what an earlier import left is settled, and the imported file's identity taken, before the plug-in reads it:
//    finishing an earlier batch may delete the very file, and a file rewritten while it is read is not the one read
// 1. the batch file names the imported file and that identity, synced;   a stop here leaves only that: it is removed
// 2. for each group: its names are drawn from the folder's counter, which is stored past them, synced, so that no
//    other workstation can draw one of them; a line for each name, synced; the files, unsynced; their rows, unsynced;
//    then the files are synced;   a stop here: every row that a line names and that still awaits the import check or
//    its first signature is taken back, and then its file, whatever a power cut left of it
// 3. the folder and the queue are synced, then the line END, synced;   the commit point
// 4. with the delete flag the imported file goes, unless it changed meanwhile; then the batch file;
//    a stop here: this step is done again
// A batch left by a stopped import that cannot be settled stops every import until it can: the file is not read.
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file.h"

#include <memory>
#include <optional>
#include <vector>

namespace intakedesk {

class UnsyncedRows;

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

    /// The document goes into the queue with its group, at the latest by end(). Throws ImportError, also for an
    /// earlier document of the group.
    void add(const core::SimpleTask& document, std::string_view comment, Destination destination);

    /// Makes the batch last, and then deletes the imported file if it is to go. Throws ImportError when the batch
    /// could not be made to last: it is taken back then. A file that cannot be deleted is told in the returned text,
    /// and the next import tries again before it begins.
    [[nodiscard]] std::optional<std::string> end();

private:
    struct Document {
        std::optional<std::string> text;  ///< none for a document that cannot be written as a task file
        std::string comment;
        Destination destination;
    };

    [[nodiscard]] bool tryNote(std::string_view lines);
    void queueGroup();

    int type_;
    std::optional<platform::File> mark_;
    std::vector<Document> group_;
    std::size_t groupBytes_ = 0;
    std::size_t groupSize_ = 1;
    std::unique_ptr<UnsyncedRows> rows_;  ///< once the first row is written: the rows wait for the end
    bool ended_ = false;
};

/// Finishes or takes back the batch that a stopped import left, if any. Call it holding the import lock. The text of
/// what stays unsettled, which the next call tries again.
std::optional<std::string> settleImport();

}  // namespace intakedesk
