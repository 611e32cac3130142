#include "platform/certs/carrier_change.h"

#include "platform/certs/carrier_files.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <optional>

namespace platform::certs {
namespace {

/// The note, and the drafts of a change, are drafts too by their names: nothing lists them, nothing copies them.
const std::string kNoteName = std::string(kDraftPrefix) + "change";
const std::string kChangeDraftPrefix = std::string(kDraftPrefix) + "key-";
constexpr std::string_view kNoteHeader = "Key-Change: 1\n";

/// A byte of the marker that a change holds, far beyond its text.
constexpr std::int64_t kChangeByte = std::int64_t{1} << 40;

struct Renaming {
    std::string draft;   ///< below the folder
    std::string target;  ///< below the folder
};

std::string draftFor(std::string_view target)
{
    const std::size_t slash = target.find_last_of(kSeparators);
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(target.substr(0, name)).append(kChangeDraftPrefix).append(target.substr(name));
}

/// The carrier held against every other change and settlement: nothing when another process holds it. A carrier
/// without a marker, one of the older ones, is not held.
std::optional<std::optional<File>> holdCarrier(const std::string& folder)
{
    const std::string marker = joinedPath(folder, kMarkerName);
    if (!isFile(marker))
        return std::optional<File>();
    std::optional<File> held = File::open(marker, {.access = Access::Read});
    if (!held || !held->tryLock(kChangeByte, 1))
        return std::nullopt;
    return held;
}

std::optional<std::vector<Renaming>> readNote(const std::string& folder)
{
    const std::optional<std::string> text = readFile(joinedPath(folder, kNoteName));
    if (!text || !text->starts_with(kNoteHeader))
        return std::nullopt;
    std::vector<Renaming> renamings;
    std::string_view rest = std::string_view(*text).substr(kNoteHeader.size());
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            renamings.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    }
    return renamings;
}

/// The renames that the note names and that have not been made, then the note; false when one failed.
bool finishNoted(const std::string& folder)
{
    const std::optional<std::vector<Renaming>> renamings = readNote(folder);
    if (!renamings)
        return true;
    for (const Renaming& renaming : *renamings) {
        const std::string draft = joinedPath(folder, renaming.draft);
        if (isFile(draft) && !renameFile(draft, joinedPath(folder, renaming.target)))
            return false;
    }
    return removeFile(joinedPath(folder, kNoteName)) && syncFolder(folder);
}

/// Drafts that another process still writes are open, and stay.
void removeDrafts(const std::string& folder)
{
    for (const std::string& name : draftsIn(folder))
        removeFile(joinedPath(folder, name));
}

void settleHeld(const std::string& folder)
{
    if (!finishNoted(folder))
        return;  // every draft stays for the next try, and the note that names them
    removeDrafts(folder);
    removeDrafts(joinedPath(folder, kOlderKeyFile.substr(0, kOlderKeyFile.find_last_of('\\') + 1)));
}

}  // namespace

void settleCarrier(const std::string& folder)
{
    if (const auto held = holdCarrier(folder))
        settleHeld(folder);
}

Code changeCarrierFiles(const std::string& folder, const std::vector<FileChange>& changes)
{
    const auto held = holdCarrier(folder);
    if (!held)
        return Code::WriteFailed;
    settleHeld(folder);

    std::string note(kNoteHeader);
    const auto dropDrafts = [&](std::size_t written) {
        for (std::size_t i = 0; i < written; ++i)
            removeFile(draftFor(changes[i].target));
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FileChange& change = changes[i];
        if (!change.target.starts_with(folder) ||
            !writeFile(draftFor(change.target), change.bytes, Privacy::OwnerOnly)) {
            dropDrafts(i);
            return Code::WriteFailed;
        }
        note.append(draftFor(change.target.substr(folder.size())))
            .append("\t")
            .append(change.target.substr(folder.size()))
            .append("\n");
    }
    if (!writeFile(joinedPath(folder, kNoteName), note, Privacy::OwnerOnly)) {
        // The note may be down although its folder did not sync: it goes before the drafts that it names.
        if (removeFile(joinedPath(folder, kNoteName)) || !isFile(joinedPath(folder, kNoteName)))
            dropDrafts(changes.size());
        return Code::WriteFailed;
    }
    // From the note on the change is made: a rename that fails now is tried again here, and else at the next use.
    if (!finishNoted(folder))
        static_cast<void>(finishNoted(folder));
    return Code::Ok;
}

}  // namespace platform::certs
