/*
 * Parses a transport's line about a received file into its fields, without touching the disk. A
 * plain line is cut at fixed columns, an authenticated one at its separators. Both results then
 * pass the same check of name and type, so a caller gets either a file that fits a queue row or
 * nothing.
 */
#include "comm/linkdesk/queues/received_line.h"

#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_name.h"

#include <algorithm>

namespace linkdesk {
namespace {

constexpr int kLargestType = 99999;

struct Span {
    std::size_t start;
    std::size_t length;
};

constexpr Span kType{8, 6}, kLength{14, 6}, kName{20, 12}, kBankId{33, 8}, kComment{41, 255};

std::string slice(std::string_view line, Span span)
{
    // A start beyond the end would make substr throw; held to the line's size, it gives an empty
    // field instead.
    return core::stripRight(core::untilZero(line.substr(std::min(span.start, line.size()), span.length)));
}

std::optional<ReceivedFile> parsePlain(std::string_view line)
{
    // The digit test below reads index 33, so the line needs at least 34 characters.
    if (line.size() <= kBankId.start)
        return std::nullopt;
    const bool isCoded = line.front() == '0';
    ReceivedFile file{.status = "0",
                      .type = core::leadingNumber(slice(line, kType)),
                      .length = core::leadingNumber(slice(line, kLength))};

    // A length of seven digits pushes the rest one place on.
    if (!core::is_digit(line[kBankId.start]))
        line.remove_prefix(1);
    file.name = slice(line, kName);
    file.bankId = core::strUpper(slice(line, kBankId));
    file.comment = slice(line, kComment);
    // A file that is not coded is readable as it came, so it serves as its own DEST; a coded one
    // keeps DEST empty.
    if (!isCoded) {
        file.dest = file.name;
        file.destLength = file.length;
    }
    return file;
}

std::optional<ReceivedFile> parseAuthenticated(std::string_view line)
{
    std::array<std::string, 8> fields;
    auto field = fields.begin();
    for (const char character : line) {
        // Seven separators fill the eight fields and an eighth refuses the line. With fewer, the
        // remaining fields stay empty.
        if (character != '|')
            *field += character;
        else if (++field == fields.end())
            return std::nullopt;
    }

    const auto& [name, guid, length, type, comment, bankId, pairingKey, status] = fields;
    // The line's order differs from the struct's: length and type come third and fourth in the
    // line, but last here and swapped.
    ReceivedFile file{name, guid, bankId, comment, status, core::leadingNumber(type), core::leadingNumber(length)};

    // In the incoming queue a row with a DEST passes for decrypted and verified, so the peer never gets to set one.
    if (file.type == contracts::kAuxiliaryType && pairingKey != contracts::kNoValue)
        file.dest = pairingKey;
    return file;
}

}  // namespace

std::optional<ReceivedFile> parseReceivedLine(std::string_view line, LineForm form)
{
    const auto file = form == LineForm::Plain ? parsePlain(line) : parseAuthenticated(line);
    const bool fits = file && platform::isPlainFileName(file->name) &&
                      file->name.size() <= account::kLongestQueuedName && file->type >= 0 && file->type <= kLargestType;
    return fits ? file : std::nullopt;
}

}  // namespace linkdesk
