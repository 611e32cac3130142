#pragma once

#include <string_view>
#include <vector>

namespace platform {

/// The pieces between the separators, empty ones included: "a,,b" is "a", "", "b", and "" is one empty piece.
/// The pieces view `text`, which must outlive them.
[[nodiscard]] inline std::vector<std::string_view> splitText(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    for (;;) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + separator.size());
    }
}

[[nodiscard]] inline std::vector<std::string_view> splitText(std::string_view text, char separator)
{
    return splitText(text, std::string_view(&separator, 1));
}

}  // namespace platform
