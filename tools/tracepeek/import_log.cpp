/*
 * Reads the log of a document import into totals and lists of errors and replacements. parseLog
 * cuts the text into lines and goes through them three times, once for each list and once for the
 * totals. A number or an amount stands on an earlier line than the result it belongs to, or on the
 * same one, so each pass remembers what it has met and uses it when the result comes.
 */
#include "tools/tracepeek/import_log.h"

#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/split_text.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace tracepeek {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kDocumentMark = " N ";
// The marks are DOS bytes, so the log has to be passed in that encoding for them to be found.
constexpr std::string_view kAmountMark = "на сумму "_dos;
constexpr std::string_view kRejected = "Ошибки при импорте"_dos;
constexpr std::string_view kImported = "Документ импортирован"_dos;
constexpr std::string_view kReplacementMark = "Замена при импорте"_dos;
constexpr std::string_view kErrorMark = "Ошибка при импорте"_dos;
constexpr std::size_t kDecimals = 2;

// Looks for the first occurrence only. A mark at the very end of the line gives an empty text,
// which still counts as found.
std::optional<std::string_view> textAfter(std::string_view line, std::string_view mark)
{
    const std::size_t place = line.find(mark);
    return place == line.npos ? std::nullopt : std::optional(line.substr(place + mark.size()));
}

/// "100.5" is 10050 kopecks.
core::Money readAmount(std::string_view text)
{
    // Without a point or "=" the fraction is empty and two zeros are added, so "100" gives 10000.
    // Digits after the second are cut off: "1.239" gives 123.
    const std::size_t point = std::min(text.find_first_of(".="), text.size());
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    std::string decimals(fraction.begin(), std::ranges::find_if_not(fraction, core::is_digit));
    decimals.resize(kDecimals, '0');
    return core::Money(std::string(text.substr(0, point)) + decimals);
}

/// The first word; a number loses its leading zeros.
std::string readDocumentNumber(std::string_view text)
{
    const std::string_view word = text.substr(0, text.find(' '));
    if (word.empty() || !std::ranges::all_of(word, core::is_digit))
        return std::string(word);
    // The last digit stays even if it is a zero, so "0012" becomes "12" and "000" becomes "0".
    return std::string(word.substr(std::min(word.find_first_not_of('0'), word.size() - 1)));
}

void countDocuments(const Lines& lines, ImportLog& log)
{
    core::Money amount;
    const auto countIn = [&amount](Total& total) {
        ++total.count;
        total.sum += amount;
    };
    bool corrected = false;
    for (const std::string& line : lines) {
        if (const auto text = textAfter(line, kAmountMark))
            amount = readAmount(*text);
        if (textAfter(line, kReplacementMark))
            corrected = true;
        // The whole line must match, which is why parseLog takes off the line ends first.
        if (line != kRejected && line != kImported)
            continue;
        countIn(log.checked);
        if (line == kRejected)
            countIn(log.rejected);
        // Clears the mark for the next document. A rejected document with a replacement is counted
        // in all three totals.
        if (std::exchange(corrected, false))
            countIn(log.corrected);
    }
}

std::vector<Detail> collectDetails(const Lines& lines, std::string_view mark)
{
    std::vector<Detail> details;
    Detail pending;
    int documents = 0;
    for (const std::string& line : lines) {
        if (const auto text = textAfter(line, kDocumentMark))
            pending.document = readDocumentNumber(*text);
        if (const auto text = textAfter(line, kAmountMark))
            pending.amount = readAmount(*text)._mtos(0);
        if (const auto text = textAfter(line, "'"); text && textAfter(line, mark)) {
            pending.text = *text;
            if (!pending.document.empty())
                pending.runningNumber = std::to_string(++documents);
            // Empties pending, so only the first detail after a document's line carries its
            // number, amount and running number. Two errors in document 15 give one entry with
            // "15" and one with the text alone.
            details.push_back(std::exchange(pending, {}));
        }
    }
    return details;
}

}  // namespace

std::string Total::sumText() const
{
    return sum._mtos(0, "~m.2");
}

ImportLog parseLog(std::string_view text)
{
    Lines lines;
    for (const auto line : platform::splitText(text, '\n'))
        lines.push_back(core::delLineEnd(std::string(line)));

    ImportLog log{.errors = collectDetails(lines, kErrorMark), .replacements = collectDetails(lines, kReplacementMark)};
    countDocuments(lines, log);
    return log;
}

}  // namespace tracepeek
