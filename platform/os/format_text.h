#pragma once

#include "platform/os/encoding.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>

namespace platform {
namespace detail {

using FormatArgument =
    std::variant<char, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, double, std::string_view>;

std::string formatBytes(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

template <class Text, class Value>
FormatArgument formatArgument(const Value& value)
{
    if constexpr (std::is_enum_v<Value>) {
        return +static_cast<std::underlying_type_t<Value>>(value);
    } else if constexpr (std::is_same_v<Value, char>) {
        return value;
    } else if constexpr (std::is_same_v<Value, long long>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_arithmetic_v<Value>) {
        return +value;
    } else if constexpr (std::is_same_v<Text, WinText>) {
        static_assert(std::is_same_v<Value, WinText>, "convert the argument with DOS2WIN");
        return std::string_view(value.bytes());
    } else {
        return std::string_view(value);
    }
}

}  // namespace detail

/// Fills a printf pattern. Widths count bytes, and a number has the size of its own type whatever "%l" says.
/// Texts must be in the pattern's code page. A pattern that does not fit its arguments is returned as it stands.
template <class... Values>
[[nodiscard]] std::string formatText(std::string_view pattern, const Values&... values)
{
    return detail::formatBytes(pattern, {detail::formatArgument<std::string>(values)...});
}

template <class... Values>
[[nodiscard]] WinText formatText(const WinText& pattern, const Values&... values)
{
    return WinText::fromBytes(detail::formatBytes(pattern.bytes(), {detail::formatArgument<WinText>(values)...}));
}

}  // namespace platform

using platform::formatText;
