#pragma once

#include "kernel/data/taskfile/simple_section.h"

#include <algorithm>

namespace tunedesk {

/// The first record that fits, or null.
template <class Section, class Predicate>
[[nodiscard]] auto* findRecord(Section& section, Predicate fits)
{
    const auto found = std::ranges::find_if(section, fits);
    return found == section.end() ? nullptr : &*found;
}

template <class Predicate>
void deleteFirst(core::SimpleSection& section, Predicate fits)
{
    const auto index = std::ranges::distance(section.begin(), std::ranges::find_if(section, fits));
    if (section.goTo(static_cast<int>(index)))
        section.del();
}

template <class Predicate>
void deleteAll(core::SimpleSection& section, Predicate fits)
{
    for (int index = section.getCount() - 1; section.goTo(index); --index) {
        if (fits(*section.get()))
            section.del();
    }
}

/// A predicate for the functions above. An absent key reads as empty.
[[nodiscard]] inline auto hasValue(std::string_view key, std::string value)
{
    return [key, value = std::move(value)](const core::SimpleRecord& record) { return record.asString(key) == value; };
}

/// A copy without the empty record that stands for "nothing yet" in a stored section.
[[nodiscard]] inline core::SimpleSection withoutPlaceholders(core::SimpleSection section)
{
    deleteAll(section, [](const core::SimpleRecord& record) { return record.empty(); });
    return section;
}

[[nodiscard]] inline bool readFlag(const core::SimpleRecord& record, std::string_view key, bool fallback)
{
    return record.asString(key).empty() ? fallback : record.asInt(key) != 0;
}

}  // namespace tunedesk
