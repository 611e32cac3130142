/*
 * Looks up properties by name and turns their values into plain C++ types. A value of another
 * type, like a missing property, gives an empty result instead of an error, so lookup and
 * conversion can be chained.
 */
#include "formplayer/file/component.h"

#include <algorithm>

namespace formdesk {

bool Value::flag() const
{
    return as<bool>() && *as<bool>();
}

int Value::number() const
{
    return as<std::int64_t>() ? static_cast<int>(*as<std::int64_t>()) : 0;
}

WinText Value::text() const
{
    return as<WinText>() ? *as<WinText>() : WinText();
}

std::string_view Value::identifier() const
{
    return as<Identifier>() ? as<Identifier>()->name : std::string_view();
}

std::vector<WinText> Value::lines() const
{
    std::vector<WinText> texts;
    if (const auto* list = as<List>()) {
        for (const Value& line : list->values)
            texts.push_back(line.text());
    }
    return texts;
}

std::vector<WinText> Value::column(std::string_view property) const
{
    std::vector<WinText> texts;
    if (const auto* collection = as<Collection>()) {
        for (const Properties& item : collection->items)
            texts.push_back(valueOf(item, property).text());
    }
    return texts;
}

const Value& valueOf(const Properties& properties, std::string_view name)
{
    // Static, so that the reference returned for a missing name stays valid after the call.
    static const Value kAbsent;
    // Searches from the back because a repeated name takes its last value.
    const auto found = std::find_if(properties.rbegin(), properties.rend(),
                                    [name](const Property& property) { return property.name == name; });
    return found == properties.rend() ? kAbsent : found->value;
}

}  // namespace formdesk
