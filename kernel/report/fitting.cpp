#include "kernel/report/fitting.h"

namespace core {
namespace {

constexpr std::string_view kDelimiters = " ,.<>?;:'[]{}`~!@#$%^&*()+|-=\\/";

std::size_t leadingShare(std::size_t difference, Alignment alignment)
{
    if (alignment == Alignment::Left)
        return 0;
    return alignment == Alignment::Right ? difference : difference / 2;
}

}  // namespace

Fit fitInto(std::size_t length, std::size_t width, Alignment alignment)
{
    if (length > width)
        return {.skipped = leadingShare(length - width, alignment), .length = width};
    const std::size_t before = leadingShare(width - length, alignment);
    return {.before = before, .length = length, .after = width - length - before};
}

std::size_t wordBreak(std::string_view text, std::size_t start, std::size_t width)
{
    if (start + width >= text.size())
        return text.size();
    const std::size_t delimiter = text.substr(start, width).find_last_of(kDelimiters);
    return start + (delimiter == text.npos ? width : delimiter + 1);
}

}  // namespace core
