#pragma once

// Putting a text into a column of a report.

#include <string_view>

namespace core {

enum class Alignment { Left, Right, Centre };

/// Print `before` fill characters, `length` characters of the text after the first `skipped`, and `after` fills.
struct Fit {
    std::size_t before = 0;
    std::size_t skipped = 0;
    std::size_t length = 0;
    std::size_t after = 0;
};

/// A text that is too long keeps its start, its end or its middle, as it is aligned.
[[nodiscard]] Fit fitInto(std::size_t length, std::size_t width, Alignment alignment);

/// Where the piece that begins at `start` ends: after the last blank or punctuation mark within the width, if any.
[[nodiscard]] std::size_t wordBreak(std::string_view text, std::size_t start, std::size_t width);

}  // namespace core
