#include "kernel/data/taskfile/task_lines.h"

#include "kernel/data/io/io_device.h"
#include "kernel/data/text/line_param.h"
#include "kernel/data/values/characters.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kCountPrefix = "NUM=";
constexpr std::string_view kPairDelimiters = "= ";

bool onlyDigits(std::string_view text)
{
    return std::ranges::all_of(text, is_digit);
}

/// Whatever would end the line early becomes a blank: the rest of a value could else pass for pairs and sections.
std::string finishLine(std::string line)
{
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return std::move(line.append(kLineEnd));
}

}  // namespace

bool isNumber(std::string_view line)
{
    if (!line.starts_with('['))
        return false;
    const std::size_t bracket = line.find(']');
    return bracket != std::string_view::npos && onlyDigits(line.substr(1, bracket - 1));
}

bool isSection(std::string_view line)
{
    return line.starts_with('[') && !isNumber(line);
}

bool isCountLine(std::string_view line)
{
    return line.starts_with(kCountPrefix) && line != kCountPrefix && onlyDigits(line.substr(kCountPrefix.size()));
}

std::string parseSectionName(std::string_view line)
{
    return getLineParam(line, 0, "[ ]");
}

SimplePair parsePair(std::string_view line)
{
    return {getLineParam(line, 0, kPairDelimiters), getLineRest(line, 1, kPairDelimiters)};
}

std::string sectionLine(std::string_view name)
{
    // Readers skip the blank that keeps a name of digits from looking like a record's number.
    const std::string line = formatText("[%s]", name);
    return finishLine(isNumber(line) ? formatText("[ %s]", name) : line);
}

std::string countLine(std::int64_t count)
{
    return formatText("%s%08d\r\n", kCountPrefix, count);
}

std::string numberLine(std::int64_t number)
{
    return formatText("[%08d]\r\n", number);
}

std::optional<std::string> pairLines(const SimpleRecord& record)
{
    std::string lines;
    for (const auto& [name, value] : record) {
        // Only a bracket in the first column opens a section or a record.
        std::string line = (name.starts_with('[') ? " " : "") + name + " = " + value;
        if (line.size() > kMaxLineLength)
            return std::nullopt;
        lines += finishLine(std::move(line));
    }
    return lines;
}

}  // namespace core
