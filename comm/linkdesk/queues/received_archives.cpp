#include "comm/linkdesk/queues/received_archives.h"

#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/crypto_module.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/tables/table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>

// An archive is unpacked in a work folder of its own and moved into the receive folder as one step, which the next
// session finishes wherever a stop cut it short:
// 1. decode the companion, judge it, remove its plain text;   a stop leaves both rows waiting: all is done again
// 2. extract each entry into the work folder, each file synced, then the folder;   a stop leaves a work folder
//    without a list: it is removed, and the archive unpacked afresh
// 3. write the list of the work files, synced;   the commit point: from here on the unpacking is only finished
// 4. for each file, add its counted name to the list, then rename the file to it;   the next session moves what is
//    still in the work folder, and removes a file that its counted name already holds
// 5. STAT 4 for the companion's row, then the archive's;   an archive still waiting with a list is finished
// 6. remove the list, then the work folder;   the next session removes a settled archive's work folder
// A refused archive takes STAT 3 before its companion does, for without that companion it would wait for ever.

namespace linkdesk {
namespace {

using account::QueueRow;
using account::QueueStatus;
using platform::ZipOutcome;

// The auxiliary queue gives STAT meanings of its own.
constexpr QueueStatus kCompanionWaiting{1}, kArchiveWaiting{2}, kFailed{3}, kDone{4};

constexpr std::string_view kListName = "unpack.lst";
constexpr std::string_view kNewListName = "unpack.new";

/// What the user is told of an archive that is not unpacked; each names it.
constexpr std::string_view kDamaged = "Архив %s не распакован: он повреждён"_dos;
constexpr std::string_view kTooLarge = "Архив %s не распакован: он больше, чем может быть архив документов"_dos;
constexpr std::string_view kTooCompressed = "Архив %s не распакован: он сжат сильнее, чем сжимаются документы"_dos;
constexpr std::string_view kNoRoom =
    "Архив %s не распакован: на диске не хватает места.\nОн будет распакован после следующего сеанса связи"_dos;
constexpr std::string_view kCannotWrite =
    "Архив %s не распакован: ошибка записи на диск.\nОн будет распакован после следующего сеанса связи"_dos;
constexpr std::string_view kPartlyMoved =
    "Архив %s распакован не весь: ошибка записи на диск.\nОстальные файлы будут распакованы после следующего сеанса "
    "связи"_dos;

std::string receivedPath(std::string_view name)
{
    return platform::joinPlainName(account::getRecievePath(), name).value_or("");
}

std::string nameIn(std::string_view path)
{
    const std::size_t separator = path.find_last_of(platform::kSeparators);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

enum class Vouching { Vouched, Refused, Postponed };

/// Whether the bank signed the companion: the decoder asks nothing and decodes only what the bank signed, so the
/// module's verdict decides, whatever words the text holds. Its plain text, which no row names, goes first; a module
/// that was refused the text may still have left it under the name that it gives a decoded file.
Vouching vouchingOf(const Decoder& decode, const std::string& companion)
{
    const std::optional<std::string> plain = decode(companion);
    const bool vouched = plain.has_value();
    const std::string path = receivedPath(plain ? *plain : "_" + companion);
    if (!path.empty() && platform::exists(path) && !platform::removeFile(path))
        return Vouching::Postponed;
    return vouched ? Vouching::Vouched : Vouching::Refused;
}

enum class Unpacking { Committed, Refused, Postponed };

/// The work folder of an archive, and the list in it that makes its files the receive folder's.
class WorkFolder {
public:
    /// Receive folder + "c" + the archive's name. None for a name that would lead elsewhere.
    explicit WorkFolder(std::string_view archive) : archive_(archive)
    {
        if (const auto path = platform::joinPlainName(account::getRecievePath(), "c" + archive_))
            path_ = *path + '\\';
    }

    [[nodiscard]] bool exists() const { return !path_.empty() && platform::isFolder(path_); }
    [[nodiscard]] bool isCommitted() const { return exists() && platform::isFile(path_ + std::string(kListName)); }

    /// Reads the list of a committed folder.
    [[nodiscard]] bool load()
    {
        const auto text = platform::readFile(path_ + std::string(kListName));
        if (!text)
            return false;
        files_.clear();
        std::size_t begin = text->find('\n');
        companion_ = text->substr(0, begin);
        while (begin != std::string::npos && begin + 1 < text->size()) {
            const std::size_t end = text->find('\n', begin + 1);
            const std::string line = text->substr(begin + 1, end - begin - 1);
            const std::size_t space = line.find(' ');
            files_.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
            begin = end;
        }
        return !companion_.empty();
    }

    [[nodiscard]] const std::string& archive() const { return archive_; }
    [[nodiscard]] const std::string& companion() const { return companion_; }

    /// Steps 2 and 3; a folder left by an earlier stop goes first.
    [[nodiscard]] Unpacking unpack(std::string_view companion, const platform::ZipLimits& limits)
    {
        if (path_.empty())
            return refuse(ZipOutcome::Damaged);
        if (!discard() || !platform::createFolder(path_))
            return refuse(ZipOutcome::NotWritten);
        const auto archive = platform::ZipArchive::open(receivedPath(archive_), limits);
        if (!archive)
            return refuse(ZipOutcome::Damaged);
        if (const ZipOutcome outcome = archive->check(account::getRecievePath()); outcome != ZipOutcome::Done)
            return refuse(outcome);

        companion_ = companion;
        for (const platform::ZipArchive::Entry entry : archive->regularEntries()) {
            const std::string name = platform::formatText("%05d", static_cast<int>(files_.size()) + 1);
            if (const ZipOutcome outcome = extract(*archive, entry, path_ + name); outcome != ZipOutcome::Done)
                return refuse(outcome);
            files_.push_back({name, ""});
        }
        return platform::syncFolder(path_) && writeList() ? Unpacking::Committed : refuse(ZipOutcome::NotWritten);
    }

    /// Step 4: true when every file of the list is in the receive folder.
    [[nodiscard]] bool moveIn()
    {
        return std::ranges::all_of(files_, [this](File& file) { return moveIn(file); });
    }

    /// Step 6, also for the folder of an archive that has settled.
    bool remove() const
    {
        return platform::removeFile(path_ + std::string(kListName)) && platform::removeFolder(path_);
    }

    /// Until the files move, the folder holds only what can be made again. True when it is gone.
    bool discard() const
    {
        if (!exists())
            return true;
        platform::removeFile(path_ + std::string(kListName));
        platform::removeFile(path_ + std::string(kNewListName));
        for (const platform::FileInfo& file : platform::listFolder(path_)) {
            if (!file.isFolder)
                platform::removeFile(path_ + file.name);
        }
        return platform::removeFolder(path_);
    }

    /// The user hears why; the rows are settled by the caller.
    Unpacking refuse(ZipOutcome outcome) const
    {
        discard();
        const bool isLocal = outcome == ZipOutcome::NoRoom || outcome == ZipOutcome::NotWritten;
        const std::string_view text = outcome == ZipOutcome::TooLarge        ? kTooLarge
                                      : outcome == ZipOutcome::TooCompressed ? kTooCompressed
                                      : outcome == ZipOutcome::NoRoom        ? kNoRoom
                                      : outcome == ZipOutcome::NotWritten    ? kCannotWrite
                                                                             : kDamaged;
        wxf::wxfErrorMessage(platform::formatText(text, archive_));
        return isLocal ? Unpacking::Postponed : Unpacking::Refused;
    }

private:
    struct File {
        std::string name;
        std::string target;  ///< its counted name in the receive folder, once it has been drawn
    };

    static ZipOutcome extract(platform::ZipArchive& archive, platform::ZipArchive::Entry entry, const std::string& path)
    {
        auto file = platform::File::create(path);
        if (!file)
            return ZipOutcome::NotWritten;
        const ZipOutcome outcome = archive.extract(entry, [&](std::string_view bytes) { return file->write(bytes); });
        return outcome == ZipOutcome::Done && !file->sync() ? ZipOutcome::NotWritten : outcome;
    }

    /// Written beside, synced and renamed, so that it is whole whenever it is there.
    [[nodiscard]] bool writeList() const
    {
        std::string text = companion_ + '\n';
        for (const File& file : files_)
            text += file.name + (file.target.empty() ? "" : " " + file.target) + '\n';
        const std::string draft = path_ + std::string(kNewListName);
        {
            auto list = platform::File::create(draft);
            if (!list || !list->write(text) || !list->sync())
                return false;
        }
        return platform::renameFile(draft, path_ + std::string(kListName));
    }

    [[nodiscard]] bool moveIn(File& file) const
    {
        const std::string source = path_ + file.name;
        if (!platform::isFile(source))
            return true;
        // Where a folder cannot rename without replacing, the move links the new name and only then drops the old.
        if (const std::string moved = receivedPath(file.target);
            !file.target.empty() && platform::isFile(moved) && platform::isSameFile(source, moved))
            return platform::removeFile(source);

        return core::makeCountedFile(account::getRecievePath(),
                                     [&](const std::string& target) {
                                         file.target = nameIn(target);
                                         return writeList() &&
                                                platform::renameFile(source, target, platform::Overwrite::No);
                                     })
            .has_value();
    }

    std::string archive_;
    std::string path_;
    std::string companion_;
    std::vector<File> files_;
};

bool goToCompanion(const QueueRow& row, const std::string& pairingKey, std::string_view source = {})
{
    core::DTable& table = row.table();
    bool found = !pairingKey.empty() && table.getFirst();
    while (found && (row.status() != kCompanionWaiting || row.dest() != pairingKey ||
                     (!source.empty() && row.source() != source)))
        found = table.getNext();
    return found;
}

bool settle(const QueueRow& row, QueueStatus status)
{
    row.setStatus(status);
    return row.table().updateRecord();
}

/// Steps 4 to 6 of an archive whose list is written; the table stands on its row.
void finish(const QueueRow& row, WorkFolder& work)
{
    core::DTable& table = row.table();
    const core::Position archive = table.getPos();
    const std::string pairingKey = row.dest();
    if (!work.moveIn()) {
        wxf::wxfErrorMessage(platform::formatText(kPartlyMoved, work.archive()));
        return;
    }
    if (goToCompanion(row, pairingKey, work.companion()) && !settle(row, kDone))
        return;
    if (table.goToPos(archive) && settle(row, kDone))
        work.remove();
}

/// One waiting archive, on whose row the table stands. It may be left anywhere. Without a decoder, only what a stop
/// cut short is settled.
void settleArchive(const QueueRow& row, const Decoder* decode, const platform::ZipLimits& limits)
{
    core::DTable& table = row.table();
    const core::Position archive = table.getPos();
    WorkFolder work(row.source());
    if (work.isCommitted()) {
        if (work.load())
            finish(row, work);
        return;
    }
    if (!decode) {
        // The plain text of a companion that a stop kept from going, under the name that a decoded file gets.
        if (work.discard() && goToCompanion(row, row.dest())) {
            const std::string plain = receivedPath("_" + row.source());
            if (!plain.empty() && platform::exists(plain))
                platform::removeFile(plain);
        }
        return;
    }
    if (!goToCompanion(row, row.dest()))
        return;
    const core::Position companion = table.getPos();
    const std::string companionSource = row.source();

    const Vouching vouching = vouchingOf(*decode, companionSource);
    Unpacking unpacking = Unpacking::Refused;
    if (vouching == Vouching::Vouched)
        unpacking = work.unpack(companionSource, limits);
    else if (vouching == Vouching::Postponed)
        unpacking = work.refuse(ZipOutcome::NotWritten);
    if (!table.goToPos(archive))
        return;
    switch (unpacking) {
    case Unpacking::Committed:
        return finish(row, work);
    case Unpacking::Refused:
        if (settle(row, kFailed) && table.goToPos(companion))
            settle(row, vouching == Vouching::Vouched ? kDone : kFailed);
        break;
    case Unpacking::Postponed:
        break;
    }
}

void settleArchives(core::DTable& auxiliary, const Decoder* decode, const platform::ZipLimits& limits)
{
    const QueueRow row(auxiliary);
    for (bool found = auxiliary.getFirst(); found; found = auxiliary.getNext()) {
        const QueueStatus status = row.status();
        if (status == kArchiveWaiting) {
            const core::Position archive = auxiliary.getPos();
            settleArchive(row, decode, limits);
            if (!auxiliary.goToPos(archive))
                return;
            continue;
        }
        // A stop after the rows were settled left the work folder.
        if (WorkFolder work(row.source()); status != kCompanionWaiting && work.exists()) {
            if (!work.isCommitted())
                work.discard();
            else if (work.load() && work.moveIn())
                work.remove();
        }
    }
}

}  // namespace

void unpackReceivedArchives(core::DTable& auxiliary, const Decoder& decode, const platform::ZipLimits& limits)
{
    settleArchives(auxiliary, &decode, limits);
}

void finishReceivedArchives(core::DTable& auxiliary)
{
    settleArchives(auxiliary, nullptr, {});
}

}  // namespace linkdesk
