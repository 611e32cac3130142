#pragma once

// How a stored path names a place on a token: "etoken:\", the number of a directory below the token's root in decimal,
// then the numbers of the files and directories below it in hexadecimal, each after a separator, as in
// "etoken:\0001\ca00\0001". Every path that contains "etoken:\", in these small letters, is a token path, to every
// part of the system alike; "ETOKEN:\0001" names a folder, to every part alike too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::token {

inline constexpr std::string_view kTokenPathPrefix = "etoken:\\";
/// The root directory of the token that holds the directories of token paths.
inline constexpr std::uint32_t kTokenPathRoot = 0xA000;

/// Where "etoken:\" first begins in the path.
[[nodiscard]] constexpr std::size_t findTokenPathPrefix(std::string_view path)
{
    return path.find(kTokenPathPrefix);
}

[[nodiscard]] constexpr bool isTokenPath(std::string_view path)
{
    return findTokenPathPrefix(path) != std::string_view::npos;
}

/// What follows the first "etoken:\"; empty for any other path.
[[nodiscard]] constexpr std::string_view pathOnToken(std::string_view path)
{
    const std::size_t at = findTokenPathPrefix(path);
    return at == std::string_view::npos ? std::string_view() : path.substr(at + kTokenPathPrefix.size());
}

/// The token path of what a dialog names on the token, such as its directory "0001".
[[nodiscard]] inline std::string tokenPath(std::string_view onToken)
{
    return std::string(kTokenPathPrefix).append(onToken);
}

/// The name of a numbered file or directory on the token, as paths and listings spell it: at least four upper-case
/// hexadecimal digits, as in "00A1".
[[nodiscard]] std::string numberedName(std::uint32_t number);

/// The numbers of a token path, its directory first; a separator may end it. Nothing for any other path, and when a
/// name is not a number.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> tokenPathNumbers(std::string_view path);

/// The number of a token path's directory, whatever follows it; nothing for any other path and for a directory
/// whose name is not a number.
[[nodiscard]] std::optional<std::uint32_t> tokenPathDirectory(std::string_view path);

}  // namespace platform::token
