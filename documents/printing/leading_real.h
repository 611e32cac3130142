#pragma once

#include <charconv>
#include <cmath>
#include <string_view>

namespace docdesk {

/// The number that the text starts with; 0 when there is none. Whatever the locale, the fraction follows a point.
[[nodiscard]] inline float leadingReal(std::string_view text)
{
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::isfinite(value) ? value : 0;
}

}  // namespace docdesk
