/*
 * Keeps a file of fixed-length lines, one for each answer, so that an answer the bank repeats is
 * not queued twice. A line is written as in doubt before the answer is queued and settled
 * afterwards; open resolves what a crash left in doubt. The map mirrors the queued lines, and
 * rewrite makes the file from it.
 */
#include "comm/linkdesk/queues/answer_ledger.h"

#include "account/user.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <charconv>

namespace linkdesk {
namespace {

enum State : char { InDoubt = '?', Queued = '+', NotQueued = '-' };

// A line never crosses a sector, so a power cut leaves all of it or nothing.
constexpr std::size_t kLineLength = 32;
// The state is at 0, the key at 2 to 17, the name at 19 to 30 and the line feed at 31, which makes
// 32. lineOf must keep to this.
constexpr std::size_t kKeyAt = 2, kKeyLength = 16, kNameAt = 19, kNameLength = 12;

std::string ledgerPath()
{
    return account::getUserPath() + "answers.log";
}

std::string lineOf(State state, AnswerLedger::Key key, std::string_view fileName)
{
    // The name is padded to 12 characters but not cut, so a longer one would break the line
    // length.
    return formatText("%c %016X %-12s\n", static_cast<char>(state), key, fileName);
}

}  // namespace

std::optional<AnswerLedger> AnswerLedger::open(const Arbiter& wasQueued)
{
    const auto text = platform::exists(ledgerPath()) ? platform::readFile(ledgerPath()) : std::string();
    if (!text)
        return std::nullopt;

    AnswerLedger ledger;
    // A last piece shorter than a line is dropped.
    for (std::string_view rest = *text; rest.size() >= kLineLength; rest.remove_prefix(kLineLength)) {
        constexpr int kHexadecimal = 16;
        Key key = 0;
        std::from_chars(&rest[kKeyAt], &rest[kKeyAt + kKeyLength], key, kHexadecimal);
        const std::string fileName = core::stripRight(rest.substr(kNameAt, kNameLength));
        // Lines marked as not queued are left out, and the arbiter is asked only about those in
        // doubt.
        if (rest.front() == Queued || (rest.front() == InDoubt && wasQueued(key, fileName)))
            ledger.entries_[key] = {fileName};
    }
    return ledger.rewrite() ? std::optional(std::move(ledger)) : std::nullopt;
}

bool AnswerLedger::recognise(Key key)
{
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return false;
    // Lets forgetAcknowledged drop the entry once this session has ended well.
    found->second.isOfThisSession = true;
    return true;
}

bool AnswerLedger::enter(Key key, std::string_view fileName, const std::function<bool()>& queue)
{
    // Empty after a failed rewrite. Nothing is queued then, as it could not be recorded.
    if (!file_)
        return false;
    const std::int64_t line = file_->position();
    // The line must reach the disk before `queue` runs; otherwise a crash between them could leave
    // a row that the ledger knows nothing of.
    const bool queued = file_->writeAt(line, lineOf(InDoubt, key, fileName)) && file_->sync() && queue();

    // Should this be lost, the line stays in doubt and the next session settles it.
    static_cast<void>(file_->writeAt(line, lineOf(queued ? Queued : NotQueued, key, fileName)));
    if (queued) {
        // Only a queued answer moves the position on, so the next one overwrites the line of a
        // failed one.
        file_->seek(line + kLineLength);
        entries_[key] = {std::string(fileName), true};
    }
    return queued;
}

void AnswerLedger::forgetAcknowledged()
{
    if (std::erase_if(entries_, [](const auto& entry) { return entry.second.isOfThisSession; }) != 0)
        rewrite();
}

bool AnswerLedger::rewrite()
{
    std::string text;
    for (const auto& [key, entry] : entries_)
        text += lineOf(Queued, key, entry.fileName);

    file_.reset();
    if (platform::writeFile(ledgerPath(), text))
        file_ = platform::File::open(ledgerPath(), {platform::Access::ReadWrite});
    // The next enter takes its line from this position, right after the last entry.
    if (file_)
        file_->seek(std::ssize(text));
    return file_.has_value();
}

}  // namespace linkdesk
