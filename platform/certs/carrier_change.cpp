#include "platform/certs/carrier_change.h"

#include "platform/certs/carrier.h"
#include "platform/certs/carrier_files.h"
#include "platform/certs/stored_files.h"
#include "platform/certs/token_files.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/sleep.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace platform::certs {
namespace {

/// The note, and the drafts of a change, are drafts too by their names: nothing lists them, nothing copies them.
const std::string kNoteName = std::string(kDraftPrefix) + "change";
const std::string kChangeDraftPrefix = std::string(kDraftPrefix) + "key-";
constexpr std::string_view kNoteHeader = "Key-Change: 1\n";
/// A note that lacks its last line, which a medium whose writes are not whole could leave, names nothing for sure.
constexpr std::string_view kNoteEnd = "End\n";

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

/// The file whose byte a change holds, beside the keys: made for the purpose and never removed or replaced, so that it
/// is there whatever the carrier holds (one of the older carriers has no marker) and every process locks the same file.
/// Its name is a draft's, so that no listing shows it and no copy takes it; it holds nothing.
const std::string kHoldName = std::string(kDraftPrefix) + "hold";

/// The carrier held against every other change and settlement: nothing when the hold file cannot be made, or another
/// process holds it longer than the patience.
std::optional<File> holdCarrier(const std::string& holdFile, std::chrono::milliseconds patience = {})
{
    std::optional<File> held =
        File::open(holdFile, {.access = Access::ReadWrite, .create = Create::IfMissing, .privacy = Privacy::OwnerOnly});
    if (!held)
        return std::nullopt;
    constexpr std::chrono::milliseconds kPause{20};
    for (std::chrono::milliseconds waited{}; !held->tryLock(kChangeByte, 1); waited += kPause) {
        if (waited >= patience)
            return std::nullopt;
        sleepFor(kPause);
    }
    return held;
}

std::optional<std::vector<Renaming>> parsedNote(std::string_view text)
{
    if (!text.starts_with(kNoteHeader) || !text.ends_with(kNoteEnd))
        return std::nullopt;
    std::vector<Renaming> renamings;
    std::string_view rest = text.substr(kNoteHeader.size(), text.size() - kNoteHeader.size() - kNoteEnd.size());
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

/// The renames that the note names and that have not been made, then the note; false when one failed, and when a
/// note is there that cannot be read, whose drafts must stay until it can.
bool finishNoted(const std::string& folder)
{
    const std::string note = joinedPath(folder, kNoteName);
    if (!exists(note))
        return true;
    const std::optional<std::string> text = readFile(note);
    if (!text)
        return false;
    // One cut short was never finished, so no draft of it took a key's place.
    const std::optional<std::vector<Renaming>> renamings = parsedNote(*text);
    if (!renamings)
        return removeFile(note);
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
        if (name != kHoldName)
            removeFile(joinedPath(folder, name));
}

std::string olderKeyFolder(const std::string& folder)
{
    return joinedPath(folder, kOlderKeyFile.substr(0, kOlderKeyFile.find_last_of('\\') + 1));
}

/// Whether a change or a generation left anything to settle; a folder with nothing is not held, so that reading a
/// carrier never makes a file in it.
bool anythingToSettle(const std::string& folder)
{
    for (const std::string& in : {folder, olderKeyFolder(folder)})
        for (const std::string& name : draftsIn(in))
            if (name != kHoldName)
                return true;
    return false;
}

void settleHeld(const std::string& folder)
{
    if (!finishNoted(folder))
        return;  // every draft stays for the next try, and the note that names them
    removeDrafts(folder);
    removeDrafts(olderKeyFolder(folder));
}

// A token cannot rename its files, and its names are numbers: the drafts and the note lie in a directory of their own
// below the carrier, and a draft takes its target's place by a write of the target, then its own removal.

std::string tokenDrafts(const std::string& folder)
{
    return joinedPath(folder, kTokenChangeFolder);
}

std::string tokenNote(const std::string& folder)
{
    return joinedPath(tokenDrafts(folder), "ffff");
}

bool finishNotedOnToken(const std::string& folder)
{
    const Outcome<bool> noted = storedExists(tokenNote(folder));
    if (!noted || !*noted)
        return noted.ok();
    const Outcome<std::string> text = readStored(tokenNote(folder));
    if (!text)
        return false;
    const std::optional<std::vector<Renaming>> renamings = parsedNote(*text);
    if (!renamings)
        return removeStored(tokenNote(folder)) == Code::Ok;
    for (const Renaming& renaming : *renamings) {
        const std::string draft = joinedPath(tokenDrafts(folder), renaming.draft);
        const Outcome<bool> there = storedExists(draft);
        if (!there)
            return false;
        if (!*there)
            continue;
        const Outcome<std::string> bytes = readStored(draft);
        if (!bytes || writeStored(joinedPath(folder, renaming.target), *bytes) != Code::Ok ||
            removeStored(draft) != Code::Ok)
            return false;
    }
    return removeStored(tokenNote(folder)) == Code::Ok;
}

void removeDraftsOnToken(const std::string& folder)
{
    const Outcome<std::vector<StoredEntry>> drafts = storedEntries(tokenDrafts(folder));
    if (!drafts)
        return;
    for (const StoredEntry& draft : *drafts)
        if (!draft.isFolder)
            static_cast<void>(removeStored(joinedPath(tokenDrafts(folder), draft.name)));
}

/// A token is held as a folder is, by a file beside the stand-in of its reader, which only this computer reaches.
std::optional<File> holdToken(std::chrono::milliseconds patience = {})
{
    const std::optional<std::string> holdFile = tokenHoldFile();
    if (!holdFile)
        return std::nullopt;
    return holdCarrier(*holdFile, patience);
}

constexpr std::chrono::milliseconds kChangePatience{2000};

Code changeTokenFiles(const std::string& folder, const std::vector<FileChange>& changes)
{
    const std::optional<File> held = holdToken(kChangePatience);
    if (!held)
        return Code::WriteFailed;
    if (finishNotedOnToken(folder))
        removeDraftsOnToken(folder);
    std::string note(kNoteHeader);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::string draft = zeroPad4(static_cast<int>(i) + 1);
        if (!changes[i].target.starts_with(folder) ||
            writeStored(joinedPath(tokenDrafts(folder), draft), changes[i].bytes) != Code::Ok) {
            removeDraftsOnToken(folder);
            return Code::WriteFailed;
        }
        note.append(draft).append("\t").append(changes[i].target.substr(folder.size())).append("\n");
    }
    note.append(kNoteEnd);
    if (writeStored(tokenNote(folder), note) != Code::Ok) {
        // A note that is there and cannot go is the commit point all the same.
        const bool gone = removeStored(tokenNote(folder)) == Code::Ok;
        if (const Outcome<bool> there = storedExists(tokenNote(folder)); gone || (there && !*there)) {
            removeDraftsOnToken(folder);
            return Code::WriteFailed;
        }
    }
    if (!finishNotedOnToken(folder))
        static_cast<void>(finishNotedOnToken(folder));
    return Code::Ok;
}

}  // namespace

void settleCarrier(const std::string& folder)
{
    if (isTokenPath(folder)) {
        if (const std::optional<File> held = holdToken(); held && finishNotedOnToken(folder))
            removeDraftsOnToken(folder);
        return;
    }
    if (!anythingToSettle(folder))
        return;
    if (const std::optional<File> held = holdCarrier(joinedPath(folder, kHoldName)))
        settleHeld(folder);
}

void settleCarrierPath(std::string_view carrierPath)
{
    if (carrierPath.empty() || isTokenPath(carrierPath))
        return;
    std::vector<std::string> folders;
    for (const Outcome<std::string>& folder : {writtenCarrierFolder(carrierPath), carrierFolder(carrierPath)})
        if (folder && std::ranges::find(folders, *folder) == folders.end())
            folders.push_back(*folder);
    for (const std::string& folder : folders)
        settleCarrier(folder);
}

Code changeCarrierFiles(const std::string& folder, const std::vector<FileChange>& changes)
{
    if (isTokenPath(folder))
        return changeTokenFiles(folder, changes);
    // Another workstation settles the carrier in a moment; one that changes it meanwhile makes this change fail.
    const std::optional<File> held = holdCarrier(joinedPath(folder, kHoldName), kChangePatience);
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
    note.append(kNoteEnd);
    if (!writeFile(joinedPath(folder, kNoteName), note, Privacy::OwnerOnly)) {
        // The note may be down although its folder did not sync: it goes before the drafts that it names, and one
        // that cannot go is the commit point all the same, which the next settlement would finish.
        if (removeFile(joinedPath(folder, kNoteName)) || !isFile(joinedPath(folder, kNoteName))) {
            dropDrafts(changes.size());
            return Code::WriteFailed;
        }
    }
    // From the note on the change is made: a rename that fails now is tried again here, and else at the next use.
    if (!finishNoted(folder))
        static_cast<void>(finishNoted(folder));
    return Code::Ok;
}

}  // namespace platform::certs
