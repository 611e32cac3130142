#include "platform/token/token_path.h"

#include "platform/os/file_name.h"
#include "platform/token/token.h"

#include <algorithm>
#include <cstdio>

namespace platform::token {
namespace {

constexpr int kDirectoryBase = 10;
constexpr int kNameBase = 16;

/// The first name of a path and what follows its separator.
std::pair<std::string_view, std::string_view> firstName(std::string_view rest)
{
    const std::size_t end = std::min(rest.find_first_of(kSeparators), rest.size());
    return {rest.substr(0, end), rest.substr(std::min(end + 1, rest.size()))};
}

}  // namespace

std::string numberedName(std::uint32_t number)
{
    char name[9];
    std::snprintf(name, sizeof name, "%04X", number);
    return name;
}

std::optional<std::vector<std::uint32_t>> tokenPathNumbers(std::string_view path)
{
    if (!isTokenPath(path))
        return std::nullopt;
    std::string_view rest = pathOnToken(path);
    std::vector<std::uint32_t> numbers;
    do {
        const auto [name, after] = firstName(rest);
        const std::optional<std::uint32_t> number = parseNumber(name, numbers.empty() ? kDirectoryBase : kNameBase);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        rest = after;
    } while (!rest.empty());
    return numbers;
}

std::optional<std::uint32_t> tokenPathDirectory(std::string_view path)
{
    if (!isTokenPath(path))
        return std::nullopt;
    return parseNumber(firstName(pathOnToken(path)).first, kDirectoryBase);
}

}  // namespace platform::token
