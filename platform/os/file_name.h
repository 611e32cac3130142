#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kSeparators = "\\/";

constexpr bool isSeparator(char character)
{
    return character == '\\' || character == '/';
}

constexpr bool isAbsolutePath(std::string_view path)
{
    return !path.empty() && isSeparator(path.front());
}

/// Not empty, "." or "..", and free of separators, colons and control characters.
[[nodiscard]] bool isPlainFileName(std::string_view name);

/// The one way to put a name from the bank or from a document into a folder. Nothing unless it is a plain file name.
[[nodiscard]] std::optional<std::string> joinPlainName(std::string_view folder, std::string_view name);

/// The capital of a small Latin or Russian letter, and the reverse. Any other character stays.
[[nodiscard]] char otherCase(char character);

/// The name with its Latin and Russian letters in lower case: names that fold alike mean the same file.
[[nodiscard]] std::string foldedName(std::string_view name);

/// '*' and '?' without regard to case. A final ".*" also fits a name without a dot, so "*.*" fits everything.
[[nodiscard]] bool matchesMask(std::string_view name, std::string_view mask);

}  // namespace platform
