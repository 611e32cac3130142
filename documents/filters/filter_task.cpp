/*
 * Keeps one condition list per document type and stores the lists in a task file, one section per
 * marked type and one record per line. A list is flat: conditions alternate with "and" or "or"
 * connectors, and an end line closes it. insertCondition and deleteCondition maintain that
 * alternation and return the line to select next.
 */
#include "documents/filters/filter_task.h"

#include "account/document_types.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"

namespace docdesk {

using core::LogAtom;
using core::LogCode;
using core::LogFilter;

namespace {

// Null is accepted so that callers can test a neighbour beyond either end of the list.
bool isConnector(const LogAtom* line)
{
    return line && (line->code == LogCode::And || line->code == LogCode::Or);
}

bool isCondition(const LogAtom* line)
{
    return line && core::isLogAtom(*line);
}

core::SimpleRecord toRecord(const LogAtom& line)
{
    core::SimpleRecord record;
    record.add("Cond", static_cast<int>(line.code));
    record.add("Level", line.level);
    if (core::isLogAtom(line)) {
        // Through unsigned char a kind above 127 is written as a positive number: 0xE0 gives 224,
        // not -32. fromRecord casts it back.
        record.add("Type", static_cast<unsigned char>(line.kind));
        record.add("Name", line.name);
        record.add("Field", line.field);
        record.add("Value", line.value);
    }
    return record;
}

LogAtom fromRecord(const core::SimpleRecord& record)
{
    // Connectors and end lines were saved without Type, which therefore falls back to kNoKind. The
    // level comes from a file and is clamped to the depth a line may have.
    return {.code = static_cast<LogCode>(record.asInt("Cond")),
            .kind = static_cast<char>(record.asInt("Type", LogAtom::kNoKind)),
            .level = std::clamp(record.asInt("Level"), 0, LogAtom::kDeepestLevel),
            .name = record.asString("Name"),
            .field = record.asString("Field"),
            .value = record.asString("Value")};
}

}  // namespace

void FilterTask::Entry::toggle()
{
    if (conditions)
        return conditions.reset();
    // The new list starts with its end line, which gives the user a line to insert the first
    // condition before.
    conditions = std::make_unique<LogFilter>(type);
    conditions->addLog(LogFilter::kAtEnd, LogCode::End);
}

FilterTask::FilterTask()
{
    if (const core::SimpleSection* registry = account::getInfo()) {
        for (const core::SimpleRecord& type : *registry) {
            if (type.asInt("STAT") != 0)
                entries.push_back({type.asInt("TYPE")});
        }
    }
}

// Null means either an unknown type or one that is not marked. The list remains owned by its
// entry.
LogFilter* FilterTask::hasType(int type) const
{
    const auto entry = std::ranges::find(entries, type, &Entry::type);
    return entry == entries.end() ? nullptr : entry->conditions.get();
}

bool FilterTask::save(std::string_view path) const
{
    core::SimpleTask file;
    for (const Entry& entry : entries) {
        if (!entry.conditions)
            continue;
        core::SimpleSection& section = file.add(account::getNameByType(entry.type));
        for (const auto& line : *entry.conditions)
            section.add(toRecord(*line));
    }
    return file.writeFile(path);
}

bool FilterTask::load(std::string_view path)
{
    // Reading into a separate task first means that a failed read leaves this filter as it was.
    // After that the whole object is replaced, sort order included, which save does not write.
    core::SimpleTask file;
    if (!file.readFile(path))
        return false;

    *this = FilterTask();
    for (const core::SimpleSection& section : file) {
        // Sections whose type is not among the active entries are skipped; types without a section
        // stay unmarked.
        const auto entry = std::ranges::find(entries, account::getTypeByName(section.name()), &Entry::type);
        if (entry == entries.end())
            continue;
        entry->conditions = std::make_unique<LogFilter>(entry->type);
        for (const core::SimpleRecord& record : section)
            entry->conditions->insert(std::make_unique<LogAtom>(fromRecord(record)));
    }
    return true;
}

// Adds "and" on a side where two conditions would touch, and returns the new index of the line
// that stood at index. In [A, End], B at 1 gives [A, And, B, End] and returns 3; B at 0 gives [B,
// And, A, End] and returns 2.
int insertCondition(LogFilter& filter, int index, LogAtom condition)
{
    filter.atInsert(index, std::make_unique<LogAtom>(std::move(condition)));
    if (isCondition(filter.at(index - 1)))
        filter.addLog(index++, LogCode::And);
    if (isCondition(filter.at(index + 1)))
        filter.addLog(++index, LogCode::And);
    return index + 1;
}

// Removes one connector along with the condition, the following one if there is one, else the
// preceding. From [A, And, B, End], deleting 0 leaves [B, End], and deleting 2 leaves [A, End];
// both return 0.
int deleteCondition(LogFilter& filter, int index)
{
    if (!isCondition(filter.at(index)))
        return index;
    filter.del(index);
    if (isConnector(filter.at(index)))
        filter.del(index);
    else if (isConnector(filter.at(index - 1)))
        filter.del(--index);
    return std::max(index - 1, 0);
}

void toggleConnector(LogFilter& filter, int index)
{
    if (LogAtom* line = filter.at(index); isConnector(line))
        line->code = line->code == LogCode::And ? LogCode::Or : LogCode::And;
}

// The code of a condition is the index into this list, so the order of the words must follow the
// values of LogCode.
const std::array<std::string_view, 7>& operatorWords()
{
    static constexpr std::array<std::string_view, 7> kWords = {
        "равно"_dos,  "не равно"_dos, "больше или равно"_dos, "меньше или равно"_dos,
        "больше"_dos, "меньше"_dos,   "как текст"_dos};
    return kWords;
}

std::string describe(const LogAtom& line)
{
    if (line.code == LogCode::And)
        return "и"_dos;
    if (line.code == LogCode::Or)
        return "или"_dos;
    if (line.code == LogCode::End)
        return "---- конец условия ------------------------------------"_dos;
    // A negative code turns into a huge number here, so the one comparison catches codes on both
    // sides of the range.
    const auto code = static_cast<std::size_t>(line.code);
    if (code >= operatorWords().size())
        return line.name;
    return formatText(" '%s' %s '%s'", line.name, operatorWords()[code], line.value);
}

}  // namespace docdesk
