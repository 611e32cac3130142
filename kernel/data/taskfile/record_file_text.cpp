#include "kernel/data/taskfile/record_file_text.h"

#include "kernel/data/taskfile/task_lines.h"
#include "kernel/data/values/characters.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

/// With its line end, which the last line of a file edited by hand gets here.
std::string takeLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::string(std::exchange(text, {})) + "\r\n";
    std::string line(text.substr(0, end + 1));
    text.remove_prefix(line.size());
    return line;
}

}  // namespace

RecordFileText::RecordFileText(std::string_view text)
{
    while (!text.empty()) {
        std::string line = takeLine(text);
        if (isNumber(line)) {
            records.push_back({std::move(line), {}});
        } else if (!records.empty()) {
            records.back().body += line;
        } else if (head.empty() && isSection(line)) {
            head = std::exchange(preamble, {}) + line;
            if (text.starts_with("NUM"))
                storedCount = takeLine(text);
        } else {
            preamble += line;
        }
    }
}

std::string RecordFileText::joined() const
{
    std::string text = head + storedCount + preamble;
    for (const Record& record : records)
        text.append(record.numberLine).append(record.body);
    return text;
}

std::int64_t RecordFileText::count() const
{
    return leadingNumber(parsePair(storedCount).value);
}

void RecordFileText::setCount(std::int64_t count)
{
    if (!head.empty())
        storedCount = countLine(std::max<std::int64_t>(count, 0));
}

void RecordFileText::append(std::int64_t number, std::string body)
{
    records.push_back({numberLine(number), std::move(body)});
}

}  // namespace core
