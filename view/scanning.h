#pragma once

// Steps for reading the engine's small template languages from left to right. Private to the library.

#include <algorithm>
#include <string_view>

namespace wxf {

/// Takes the text before the delimiter, or all of it, and drops the delimiter.
constexpr std::string_view takeUntil(std::string_view& rest, char delimiter)
{
    const std::string_view taken = rest.substr(0, rest.find(delimiter));
    rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
    return taken;
}

/// Drops the prefix if it is there.
constexpr bool skip(std::string_view& rest, std::string_view prefix)
{
    const bool found = rest.starts_with(prefix);
    if (found)
        rest.remove_prefix(prefix.size());
    return found;
}

constexpr void skipAnyOf(std::string_view& rest, std::string_view characters)
{
    rest.remove_prefix(std::min(rest.find_first_not_of(characters), rest.size()));
}

}  // namespace wxf
