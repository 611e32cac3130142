#include "modules/letterdesk/update_journal.h"

#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/letterdesk/container/letter_box.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/stable_hash.h"

#include <algorithm>
#include <optional>

// Installing, and what a stop at each point leaves for the next reading of the letter:
// 1. the journal, "staging", names every file;              a stop here leaves nothing placed
// 2. each new file beside its target, and a copy of the     a stop here: the drafts and copies are removed, and the
//    old one, synced;                                       install starts afresh
// 3. the journal says "placing";                            the commit point
// 4. each new file renamed onto its target, scripts last;   a stop here: the files not placed yet are placed
// 5. the letter's "#" lines become "^" in place, synced;    a stop here: the letter is marked
// 6. the copies of the old files go, then the journal.      a stop here: they are removed
// The journal names the letter by its path, so that the start settles it before anything reads DATA\, whether the
// letter is read again or was deleted meanwhile; a journal of an older version names it only by its key, and one of
// those whose letter is not found is finished but for the marks: it stays as "placed", the files it names in DATA\ and
// no copy beside them, until the letter is read and marked.
// A file that cannot be placed at step 4 has the journal say "undoing": the old files are put back from their copies
// and the new ones removed, and the next reading of the letter goes on with that. The update scripts of DATA\ run at
// start, so a script placed before a stop runs once, and the files it may need are placed before it.

namespace letterdesk {
namespace {

constexpr std::string_view kSection = "Updates";
constexpr std::string_view kFileSection = "File";
constexpr std::string_view kStaging = "staging";
constexpr std::string_view kPlacing = "placing";
constexpr std::string_view kUndoing = "undoing";
constexpr std::string_view kPlaced = "placed";
constexpr char kInstalledMark = '^';

std::string storedForm(std::string_view path)
{
    std::string folded = platform::foldedName(path);
    std::ranges::replace(folded, '/', '\\');
    return folded;
}

/// The letter as every workstation names it, whatever folder the installation has on it.
std::string keyOf(std::string_view letterPath)
{
    const std::string data = storedForm(account::remakePath("DATA\\"));
    const std::string letter = storedForm(letterPath);
    return letter.starts_with(data) ? letter.substr(data.size()) : letter;
}

/// The letter's marks are left out, so that it is known before and after they are made.
std::string sumOf(std::string bytes)
{
    std::ranges::replace(bytes, kInstalledMark, '#');
    return formatText("%016X", platform::stableHash(bytes));
}

bool removeIfThere(const std::string& path)
{
    return platform::removeFile(path) || !platform::exists(path);
}

/// Named by all 64 bits of the key's digest, so that two letters never share a journal.
std::string stemOf(std::string_view key)
{
    return formatText("u%016X", platform::stableHash(key));
}

/// An older version named the journal by 28 bits of the digest, and two letters could meet there.
std::string olderStemOf(std::string_view key)
{
    constexpr std::uint64_t kSevenHexDigits = 0xFFFFFFF;
    return formatText("u%07X", platform::stableHash(key) & kSevenHexDigits);
}

std::string journalPathOf(std::string_view stem)
{
    return account::remakePath("DATA\\") + std::string(stem) + ".jnl";
}

std::optional<core::SimpleTask> readJournal(const std::string& path)
{
    const auto text = platform::readFile(path);
    if (!text)
        return std::nullopt;
    return core::SimpleTask::fromText(*text);
}

/// The journal under way for the key, under the name it was written with; a new one gets the full name.
std::string stemFor(std::string_view key)
{
    const std::string stem = stemOf(key);
    if (platform::exists(journalPathOf(stem)))
        return stem;
    const std::string older = olderStemOf(key);
    const auto journal = platform::exists(journalPathOf(older)) ? readJournal(journalPathOf(older)) : std::nullopt;
    return journal && journal->record(kSection).asString("Letter") == key ? older : stem;
}

}  // namespace

UpdateJournal::UpdateJournal(std::string_view letterPath, platform::File& letter)
    : letter_(&letter), letterPath_(letterPath), key_(keyOf(letterPath)), stem_(stemFor(key_)),
      path_(journalPathOf(stem_)), sum_(sumOf(letter.readAll().value_or(std::string())))
{}

UpdateJournal::UpdateJournal(std::string journalPath)
    : stem_(core::getFileName(journalPath).substr(0, core::getFileName(journalPath).size() - 4)),
      path_(std::move(journalPath))
{}

std::string UpdateJournal::pathFor(std::string_view letterPath)
{
    return journalPathOf(stemFor(keyOf(letterPath)));
}

void UpdateJournal::settleAll()
{
    const std::string data = account::remakePath("DATA\\");
    for (const platform::FileInfo& file : platform::listFolder(data, "u*.jnl")) {
        const std::string path = data + file.name;
        const auto journal = readJournal(path);
        if (!journal)
            continue;
        const std::string letterPath = journal->record(kSection).asString("Path");
        if (letterPath.empty() || !platform::exists(letterPath)) {
            static_cast<void>(UpdateJournal(path).settle());
            continue;
        }
        // A letter held by another workstation is being installed there.
        auto letter = platform::File::open(letterPath, {.access = platform::Access::ReadWrite});
        if (letter && letter->tryLock(0, 1))
            static_cast<void>(UpdateJournal(letterPath, *letter).settle());
    }
}

std::string UpdateJournal::draftOf(std::size_t index) const
{
    return core::getFilePath(account::remakePath("DATA\\" + entries_[index].name)) + stem_ +
           formatText(".n%d", static_cast<int>(index + 1));
}

std::string UpdateJournal::backupOf(std::size_t index) const
{
    return core::getFilePath(account::remakePath("DATA\\" + entries_[index].name)) + stem_ +
           formatText(".o%d", static_cast<int>(index + 1));
}

bool UpdateJournal::write(std::string_view state) const
{
    core::SimpleTask journal;
    journal.setRec(kSection).add("Letter", key_);
    if (!letterPath_.empty())
        journal.setRec(kSection).add("Path", letterPath_);
    journal.setRec(kSection).add("Sum", sum_);
    journal.setRec(kSection).add("State", state);
    core::SimpleSection& files = journal.add(kFileSection);
    for (const Entry& entry : entries_)
        files.add({{"Name", entry.name}, {"Old", entry.hadOld ? "1" : "0"}});
    return journal.writeFile(path_);
}

Settled UpdateJournal::settle()
{
    if (!platform::exists(path_))
        return Settled::Nothing;
    const auto text = platform::readFile(path_);
    if (!text)
        return Settled::Failed;
    const core::SimpleTask journal = core::SimpleTask::fromText(*text);
    if (!letter_) {
        key_ = journal.record(kSection).asString("Letter");
        sum_ = journal.record(kSection).asString("Sum");
        letterPath_ = journal.record(kSection).asString("Path");
    }
    // Under the older names another letter may have its journal here: it waits for that letter or the next start.
    if (journal.record(kSection).asString("Letter") != key_)
        return Settled::Failed;
    // A letter that was deleted before its install was settled may have left its journal to a later one of its name:
    // that install is settled all the same, and the later letter installs its own afterwards.
    const bool isOurs = letter_ && journal.record(kSection).asString("Sum") == sum_;
    entries_.clear();
    for (const core::SimpleRecord& file : journal.section(kFileSection))
        entries_.push_back({file.asString("Name"), file.asInt("Old") != 0});

    const std::string state = journal.record(kSection).asString("State");
    if (state == kStaging) {
        forgetStaged();
        return Settled::Nothing;
    }
    if (state == kUndoing)
        return undo() ? Settled::Nothing : Settled::Failed;
    if (state == kPlaced) {
        if (isOurs && !markLetter())
            return Settled::Failed;
        platform::removeFile(path_);
        return isOurs ? Settled::Installed : Settled::Nothing;
    }
    if (state != kPlacing || !place() || (isOurs && !markLetter()))
        return Settled::Failed;
    // An older journal names no path, and its letter, if it is still there, must be marked when it is read.
    if (!letter_ && letterPath_.empty()) {
        keepPlaced();
        return Settled::Nothing;
    }
    finish();
    return isOurs ? Settled::Installed : Settled::Nothing;
}

bool UpdateJournal::install(const std::vector<PlannedUpdate>& updates)
{
    entries_.clear();
    for (const PlannedUpdate& update : updates)
        entries_.push_back({update.name, platform::isFile(update.target)});
    if (!write(kStaging))
        return false;

    for (std::size_t index = 0; index < updates.size(); ++index) {
        if (!platform::writeNewFile(draftOf(index), updates[index].content) ||
            (entries_[index].hadOld && !platform::copyFile(updates[index].target, backupOf(index)))) {
            forgetStaged();
            return false;
        }
    }
    if (!write(kPlacing)) {
        forgetStaged();
        return false;
    }
    if (!place()) {
        // Without "undoing" on the disk the next reading would take the old files put back for placed new ones.
        if (write(kUndoing))
            static_cast<void>(undo());
        return false;
    }
    if (!markLetter())
        return false;
    finish();
    return true;
}

/// A draft that is gone has been placed: at the commit point every one was there.
bool UpdateJournal::place()
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::string draft = draftOf(index);
        if (platform::exists(draft) &&
            !platform::renameFile(draft, account::remakePath("DATA\\" + entries_[index].name)))
            return false;
    }
    return true;
}

bool UpdateJournal::markLetter()
{
    const auto bytes = letter_->readAll();
    if (!bytes)
        return false;
    const LetterBox letter(*bytes);
    for (const Enclosure& update : letter.header().updates) {
        if (!letter_->writeAt(static_cast<std::int64_t>(update.lineOffset), std::string_view(&kInstalledMark, 1)))
            return false;
    }
    return letter_->sync();
}

/// The journal goes only once the files it names are gone for good, so that a power cut leaves none it does not name.
bool UpdateJournal::syncFolders() const
{
    std::vector<std::string> folders;
    for (const Entry& entry : entries_)
        folders.push_back(core::getFilePath(account::remakePath("DATA\\" + entry.name)));
    std::ranges::sort(folders);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return std::ranges::all_of(folders, [](const std::string& folder) { return platform::syncFolder(folder); });
}

void UpdateJournal::forgetStaged()
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (!removeIfThere(draftOf(index)) || !removeIfThere(backupOf(index)))
            return;
    }
    if (syncFolders())
        platform::removeFile(path_);
}

/// A copy that is gone has been put back, and a new file whose draft is gone was placed.
bool UpdateJournal::undo()
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::string draft = draftOf(index);
        const std::string backup = backupOf(index);
        const std::string target = account::remakePath("DATA\\" + entries_[index].name);
        bool undone = true;
        if (platform::exists(draft))
            undone = removeIfThere(backup) && removeIfThere(draft);
        else if (!entries_[index].hadOld)
            undone = removeIfThere(target);
        else if (platform::exists(backup))
            undone = platform::renameFile(backup, target);
        if (!undone)
            return false;
    }
    return syncFolders() && removeIfThere(path_);
}

/// The copies go first: a stop before "placed" is on the disk places nothing again, and one after finds none.
void UpdateJournal::keepPlaced()
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].hadOld && !removeIfThere(backupOf(index)))
            return;
    }
    if (syncFolders())
        static_cast<void>(write(kPlaced));
}

void UpdateJournal::finish()
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].hadOld && !removeIfThere(backupOf(index)))
            return;
    }
    if (syncFolders())
        platform::removeFile(path_);
}

}  // namespace letterdesk
