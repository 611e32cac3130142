#pragma once

// A document moves from one base to another as two rows: the new one is inserted before the old one is deleted, and
// between the two a crash leaves the document in both lists. So a move first leaves a note naming both ends, and the
// next open of the queues settles a note that no live process holds: the new row is kept and the old one dropped, or,
// when the new row never came, the files copied for it are dropped. docs/formats/queue-screens.md has the note.

#include "account/queue_bases.h"
#include "account/queue_row.h"

#include <memory>
#include <optional>
#include <string>

namespace core {
class DTable;
}

namespace platform {
class File;
}

namespace account {

/// One end of a move: a base of the user folder (root empty) or of an archive's folder, the folder of its files, and
/// the names that its row gives them.
struct MoveEnd {
    QueueBase base = QueueBase::None;
    std::string root;
    std::string folder;
    std::string source;
    std::string dest;
    int status = -1;  ///< STAT as the move found it; -1 when it does not matter
    std::string key;  ///< what the move does not change in the row; finds a row that has no SOURCE
};

/// What a move leaves alone in a row, as MoveEnd::key has it.
[[nodiscard]] std::string rowKey(const QueueRow& row);

/// Written and synced before the move's first change to a row or a file that a row names, and held open until the
/// move is over, so that no other workstation settles a move that is under way. Destroyed, it is removed.
class MoveNote {
public:
    /// Nothing when it could not be written; the move must not begin then.
    [[nodiscard]] static std::optional<MoveNote> begin(const MoveEnd& from, const MoveEnd& to);

    /// Lets the note go without removing it, for the next open to settle.
    void leave();

    MoveNote(MoveNote&& other) noexcept;
    MoveNote& operator=(MoveNote&& other) noexcept;
    ~MoveNote();

private:
    MoveNote(std::unique_ptr<platform::File> file, std::string path);
    void remove();

    std::unique_ptr<platform::File> file_;
    std::string path_;
};

/// Settles the moves whose notes no live process holds (see above). A move within one base starts the document
/// over in place when its new row never came. A note whose rows are busy or whose bases do not open stays, for a
/// later settling; a row that has gone on since the note (sent, say) is kept, and the move is undone around it.
/// Whoever moves or sends a document calls this first, before taking any row, since a row of its own would stay busy.
void settleMoves();

/// True while a note, held or left, names the document with that SOURCE in that base: it must not be moved or sent
/// until the note is settled. The root as in MoveEnd.
[[nodiscard]] bool isMoving(QueueBase base, std::string_view root, std::string_view source);

/// Removes the document's files, except those that a live row of a base keeping its files in the same folder still
/// names: a row with the document's SOURCE, or with the file as its SOURCE. A queue shares its folder with its
/// working archive.
void removeUnnamedFiles(QueueBase base, std::string_view root, std::string_view folder, std::string_view source,
                        std::string_view dest);

/// The root of the base that the table holds: empty for the user folder's.
[[nodiscard]] std::string rootOf(const core::DTable& table);

}  // namespace account
