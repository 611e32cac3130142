#include "platform/os/format_text.h"

#include <fmt/args.h>
#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace platform::detail {
namespace {

// fmt measures narrow text as UTF-8, which some runs of cp866 letters happen to be. Wide text is measured by length.

wchar_t widen(char byte)
{
    return static_cast<unsigned char>(byte);
}

std::wstring widen(std::string_view bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    for (const char byte : bytes)
        wide += widen(byte);
    return wide;
}

template <class Number>
Number widen(Number number)
{
    return number;
}

}  // namespace

std::string formatBytes(std::string_view pattern, std::initializer_list<FormatArgument> arguments)
{
    fmt::dynamic_format_arg_store<fmt::wprintf_context> store;
    for (const FormatArgument& argument : arguments)
        std::visit([&](auto value) { store.push_back(widen(value)); }, argument);

    // fmt's printf checks each conversion against the argument's type and grows its own string: no buffer to overrun,
    // and a pattern that does not fit its arguments is returned as it stands.
    try {
        const std::wstring wide = fmt::vsprintf(widen(pattern), fmt::wprintf_args(store));
        return {wide.begin(), wide.end()};
    } catch (const fmt::format_error&) {
        return std::string(pattern);
    }
}

}  // namespace platform::detail
