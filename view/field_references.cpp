#include "view/field_references.h"

#include "account/user.h"
#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/characters.h"
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"
#include "view/counters.h"
#include "view/host.h"
#include "view/reference_context.h"

#include <algorithm>

namespace wxf {
namespace {

using core::SimpleRecord;
using core::SimpleSection;
using core::SimpleTask;

constexpr auto npos = std::string_view::npos;
constexpr char kPartSeparator = '\\';
constexpr std::string_view kDate = "@date";

/// Prefixes nest by recursion, so their number must be bounded.
constexpr std::size_t kLongestReference = 255;

constexpr struct {
    std::string_view prefix;
    int offset;
} kNeighbours[] = {{"[prev]", -1}, {"[next]", 1}, {"[last]", kLastRecord}};

SimpleRecord* recordNear(SimpleSection& section, int index, int offset)
{
    return offset == kLastRecord ? section.get(SimpleSection::kLastRecord) : section.at(index + offset);
}

/// Reading has a section, writing only a record.
struct Context {
    SimpleTask* task = nullptr;
    SimpleSection* section = nullptr;
    SimpleRecord* record = nullptr;

    [[nodiscard]] SimpleRecord* recordAt(int offset) const
    {
        if (section)
            return recordNear(*section, section->currentIndex(), offset);
        return offset == 0 ? record : nullptr;
    }
};

/// A key of a record, which may not exist.
struct Place {
    SimpleRecord* record = nullptr;
    std::string_view key;
};

enum class Purpose { Read, Write };

std::optional<std::string> read(const Context& context, std::string_view reference, int offset);

struct PartReference {
    std::string_view whole;
    int part = 0;
};

std::optional<PartReference> partReference(std::string_view reference)
{
    const std::size_t mark = reference.find('#');
    if (mark == npos || mark + 1 == reference.size() || !core::is_digit(reference[mark + 1]))
        return std::nullopt;
    return PartReference{reference.substr(0, mark), core::leadingNumber(reference.substr(mark + 1))};
}

bool isLinked(std::string_view sectionName)
{
    const auto [form, mainSection] = linkedSections();
    return form && mainSection && std::ranges::any_of(form->inits, [&](const WXInit& init) {
               return init.multiRecord && init.name == sectionName;
           });
}

/// Moves the section to the first record that meets "key=reference"; without one it stays where it is.
void chooseRecord(const Context& context, SimpleSection& section, std::string_view condition)
{
    const std::size_t equals = condition.find('=');
    const std::string wanted = equals == npos ? "" : read(context, condition.substr(equals + 1), 0).value_or("");
    for (int index = 0; index < section.getCount(); ++index) {
        if (checkCond(section.at(index)->asString(condition.substr(0, equals)), wanted)) {
            section.goTo(index);
            return;
        }
    }
}

/// "section:key" or "section|key=reference:key".
Place settingsPlace(const Context& context, std::string_view reference, Purpose purpose)
{
    core::TaskINI* settings = account::getZBR_INIT();
    if (!settings)
        return {};
    const std::size_t nameEnd = reference.find_first_of("|:");
    const std::size_t colon = reference[nameEnd] == '|' ? reference.rfind(':') : nameEnd;
    const std::string_view name = reference.substr(0, nameEnd);
    if (purpose == Purpose::Write && settings->section(name).empty())
        settings->setRec(name);

    SimpleSection* section = settings->at(settings->find(name));
    if (!section)
        return {};
    if (!section->get())
        section->getFirst();
    if (colon > nameEnd)
        chooseRecord(context, *section, reference.substr(nameEnd + 1, colon - nameEnd - 1));
    return {section->get(), reference.substr(colon + 1)};
}

Place placeOf(const Context& context, std::string_view reference, int offset, Purpose purpose)
{
    const std::size_t colon = reference.find(':');
    if (colon == npos)
        return {context.recordAt(offset), reference};
    if (reference.starts_with('*'))
        return settingsPlace(context, reference.substr(1), purpose);

    const std::string_view name = reference.substr(0, colon);
    SimpleSection* section = context.task ? context.task->at(context.task->find(name)) : nullptr;
    if (!section)
        return {};
    return {isLinked(name) ? recordNear(*section, linkedSections().mainSection->currentIndex(), offset)
                           : section->at(0),
            reference.substr(colon + 1)};
}

std::string drawNumber(const Context& context, const CounterReference& reference, int offset)
{
    std::string counter = reference.name;
    if (!reference.suffixField.empty()) {
        const std::string suffix = read(context, reference.suffixField, offset).value_or("");
        counter += suffix == "0" ? "" : suffix;
    }

    std::string number;
    const SimpleRecord* previous = context.recordAt(-1);
    if (previous && !core::getShareMode()) {
        number = std::to_string(std::int64_t{previous->asInt(reference.name)} + 1);
        setSharedSpec(counter, number);
    } else {
        number = getSharedValue(counter).value_or("");
    }
    if (SimpleRecord* record = context.recordAt(offset))
        record->add(reference.noteField(), counter);
    return number;
}

std::string dateMovedBy(std::string_view days)
{
    const bool isSigned = days.starts_with('+') || days.starts_with('-');
    return (core::OdbDate(getSysDate()) + (isSigned ? core::leadingNumber(days) : 0))._dtos();
}

std::optional<std::string> read(const Context& context, std::string_view reference, int offset)
{
    if (reference.starts_with('~'))
        return "";
    if (reference == kCommentName)
        return linkedSections().form ? linkedSections().form->comment : "";
    if (const auto parts = partReference(reference))
        return getFieldPart(read(context, parts->whole, offset).value_or(""), parts->part);
    if (reference.starts_with(kDate))
        return dateMovedBy(reference.substr(kDate.size()));
    if (reference.starts_with('@'))
        return std::string(reference.substr(1));
    if (reference.starts_with('+') || reference.starts_with('-')) {
        const auto value = read(context, reference.substr(1), 0);
        const core::Money step = reference.starts_with('+') ? 1 : -1;
        return value ? std::optional((core::Money(*value) + step)._mtosp(0)) : std::nullopt;
    }
    if (const auto counter = CounterReference::parse(reference))
        return drawNumber(context, *counter, offset);
    for (const auto& neighbour : kNeighbours) {
        if (reference.starts_with(neighbour.prefix))
            return read(context, reference.substr(neighbour.prefix.size()), neighbour.offset);
    }
    const auto [record, key] = placeOf(context, reference, offset, Purpose::Read);
    return record ? std::optional(record->asString(key)) : std::nullopt;
}

/// A reference that computes its value is written as a field of that very name.
bool isComputed(std::string_view reference)
{
    return reference.find_first_of("+-&") == 0 ||
           std::ranges::any_of(kNeighbours, [&](const auto& one) { return reference.starts_with(one.prefix); });
}

/// `value` leaves as it was written.
bool write(const Context& context, std::string_view reference, std::string& value)
{
    if (reference.starts_with('~'))
        return true;
    if (reference == kCommentName) {
        if (WXF* form = linkedSections().form)
            form->comment = value;
        return linkedSections().form != nullptr;
    }
    if (const auto parts = partReference(reference)) {
        if (parts->part != 0)
            value = read(context, parts->whole, 0).value_or("") + kPartSeparator + value;
        return write(context, parts->whole, value);
    }
    if (reference.empty() || reference.starts_with('@'))
        return false;

    const auto [record, key] =
        isComputed(reference) ? Place{context.record, reference} : placeOf(context, reference, 0, Purpose::Write);
    if (record)
        record->add(key, value);
    return record != nullptr;
}

}  // namespace

LinkedSections& linkedSections()
{
    static LinkedSections instance;
    return instance;
}

std::optional<CounterReference> CounterReference::parse(std::string_view reference)
{
    if (!reference.starts_with('&'))
        return std::nullopt;
    const std::size_t equals = reference.find('=');
    if (equals == npos)
        return CounterReference{std::string(reference.substr(1)), {}};
    return CounterReference{std::string(reference.substr(equals + 1)), std::string(reference.substr(1, equals - 1))};
}

std::optional<std::string> getField(SimpleTask* task, SimpleSection* section, std::string_view reference, int offset)
{
    if (reference.size() > kLongestReference)
        return std::nullopt;
    return read({task, section, nullptr}, reference, offset);
}

bool setField(SimpleTask* task, SimpleRecord* record, std::string_view reference, std::string_view text,
              std::string* stored)
{
    std::string value(text);
    const bool written = reference.size() <= kLongestReference && write({task, nullptr, record}, reference, value);
    if (stored)
        *stored = std::move(value);
    return written;
}

std::string getFieldPart(std::string_view text, int n)
{
    for (; n > 0; --n) {
        const std::size_t separator = text.find(kPartSeparator);
        if (separator == npos)
            return {};
        text.remove_prefix(separator + 1);
    }
    return n < 0 ? std::string() : std::string(text.substr(0, text.find(kPartSeparator)));
}

bool checkCond(std::string_view left, std::string_view right)
{
    return (left == "0" ? "" : left) == (right == "0" ? "" : right);
}

WXF* setWXF(WXF* form, SimpleSection* mainSection)
{
    linkedSections() = {form, mainSection};
    return form;
}

}  // namespace wxf
