#include "comm/parcel/incoming_answer.h"

#include "comm/parcel/unqueued_note.h"
#include "comm/parcel/vocabulary.h"
#include "contracts/transport.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace parcel {
namespace {

/// A queue row holds 12 characters, and the decoded file is named "_" + name.
constexpr std::size_t kLongestName = 11;

/// Beside a file that came over a line which delivers it once it is whole, under a name of the folder's counter: that
/// name, so that a resend of the same file takes it again. This, then the partial file's name without its extension.
constexpr std::string_view kKeptNameRecord = ".~kept-";

constexpr std::string_view kCompanionStatus = "1";
constexpr std::string_view kArchiveStatus = "2";

std::string announcedName(const Header& announcement)
{
    const auto file = announcement.find(item::kFile);
    if (!file)
        throw Failure("checkRecv header file not found");
    std::string name = file->substr(file->find_last_of("/\\:") + 1);
    if (!platform::isPlainFileName(name) || name.find('|') != name.npos || platform::foldedName(name) == "counter.dat")
        throw Failure("checkRecv header file refused");
    return name;
}

std::int64_t sizeOf(const Header& announcement)
{
    const auto size = announcement.number(item::kBinLength);
    if (!size)
        throw Failure("checkRecv header len not found");
    return *size;
}

/// A row would lose the blanks at its ends, and a leading "_" belongs to the decoded copy of another answer.
bool suitsQueue(std::string_view name)
{
    return name.size() <= kLongestName && !name.starts_with('_') && !name.starts_with(' ') && !name.ends_with(' ');
}

/// The value as one field of a queue line.
std::string asField(std::string value, std::string_view whenEmpty = {})
{
    std::ranges::replace_if(
        value, [](unsigned char c) { return c == '|' || c < ' '; }, ' ');
    return value.empty() ? std::string(whenEmpty) : value;
}

}  // namespace

IncomingAnswer::IncomingAnswer(const Header& announcement, const std::string& receiveFolder, Delivery delivery)
    : announcement_(announcement), folder_(receiveFolder), delivery_(delivery), name_(announcedName(announcement)),
      size_(sizeOf(announcement)),
      comment_(asField(WIN2DOS(WinText::fromBytes(announcement.value(item::kComment))), contracts::kNoValue)),
      partial_(folder_, name_ + '|' + announcement.value(item::kGuid), size_)
{}

std::string IncomingAnswer::store()
{
    partial_.finish();
    stored_ = takeAnnouncedName() ? name_ : takeNewName();
    const std::string& name = stored_;

    // The pairing key lands in DEST, and an ordinary row with DEST would count as decoded and verified.
    const std::string type = asField(announcement_.value(item::kType));
    const bool paired = core::leadingNumber(type) == contracts::kAuxiliaryType;
    return formatText("%s|%s|%d|%s|%s|%s|%s|%s", name, asField(announcement_.value(item::kGuid), contracts::kNoValue),
                      size_, type, comment_, asField(announcement_.value(item::kReceiptId)),
                      asField(paired ? announcement_.value(item::kParent) : "", contracts::kNoValue),
                      announcement_.value(item::kSignOnly) == "true" ? kArchiveStatus : kCompanionStatus);
}

void IncomingAnswer::queued()
{
    // Also the note that an earlier session left of the same file, which this one took over.
    if (!stored_.empty())
        settleUnqueued(folder_, stored_);
}

bool IncomingAnswer::takeAnnouncedName()
{
    if (!suitsQueue(name_))
        return false;
    if (!platform::exists(folder_ + name_) && takeName(name_))
        return true;

    // The same bytes: an earlier session got this far, and the bank did not hear of it. That session's note, if a
    // stop left one, stands until this one's row is written, and no other is made: the file may be one that a row
    // names already, or that an archive unpacked.
    return holdsTheSameBytes(name_) && platform::removeFile(partial_.path());
}

std::string IncomingAnswer::takeNewName()
{
    if (delivery_ == Delivery::WhenWhole) {
        const std::string partial = core::getFileName(partial_.path());
        nameRecord_ = folder_ + std::string(kKeptNameRecord) + partial.substr(0, partial.rfind('.'));
        if (auto recorded = takeRecordedName())
            return std::move(*recorded);
    }
    const auto path = core::makeCountedFile(folder_, [&](const std::string& target) {
        const std::string name = core::getFileName(target);
        // The record first: a stop after the rename leaves a file that no row names, which the resend must find.
        return (nameRecord_.empty() || platform::writeFile(nameRecord_, name)) && takeName(name);
    });
    if (!path)
        throw Failure("recvFile write into file fail");
    return core::getFileName(*path);
}

/// The name that an earlier session stored this file under, when that name holds it still.
std::optional<std::string> IncomingAnswer::takeRecordedName()
{
    auto recorded = platform::readFile(nameRecord_);
    if (!recorded || !platform::isPlainFileName(*recorded) || !holdsTheSameBytes(*recorded) ||
        !platform::removeFile(partial_.path()))
        return std::nullopt;
    return recorded;
}

/// Throws nothing, as the counter may be held.
bool IncomingAnswer::takeName(const std::string& name)
{
    if (delivery_ == Delivery::WithRow)
        return renameNoted(name);
    return platform::renameFile(partial_.path(), folder_ + name, platform::Overwrite::No);
}

/// The note goes on the disk before the file takes the name, so that a stop after the rename leaves it.
bool IncomingAnswer::renameNoted(const std::string& name)
{
    if (!noteUnqueued(folder_, name))
        return false;
    if (platform::renameFile(partial_.path(), folder_ + name, platform::Overwrite::No))
        return true;
    settleUnqueued(folder_, name);
    return false;
}

bool IncomingAnswer::holdsTheSameBytes(const std::string& name) const
{
    const auto there = platform::readFile(folder_ + name);
    return there && there == platform::readFile(partial_.path());
}

}  // namespace parcel
