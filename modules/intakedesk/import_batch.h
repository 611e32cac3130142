#pragma once

// The documents of one import file enter the outgoing queue as one step, which a stop at any point leaves in a state
// that the next import, or the next start of the import screen, settles (docs/formats/import.md):
// 1. the batch file names the imported file, synced;   a stop here leaves only that: it is removed
// 2. for each document a line with its name, size and digest, synced; then its file, synced; then its row;
//    a stop here: every row and file that a line names and that is still as it was written is taken back, row first
// 3. the line END, synced;   the commit point
// 4. with the delete flag the imported file goes, unless it changed meanwhile; then the batch file;
//    a stop here: this step is done again

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file.h"

#include <optional>

namespace intakedesk {

enum class Destination { ImportList, Preparation };

/// The imported documents of one file. Destroyed without end(), it takes them out again, so that importing the file
/// once more doubles nothing.
class ImportBatch {
public:
    /// Settles what an earlier import left first. Throws ImportError when that cannot be done, or the batch cannot be
    /// marked: nothing is queued then.
    ImportBatch(int type, std::string_view importedFile, bool deletesFile);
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
