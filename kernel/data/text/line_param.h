#pragma once

#include <string>
#include <string_view>

namespace core {

/// Item `index` of a line, counting from 0; empty when there is none. Blanks, tabs, backspaces and delimiters before
/// an item are skipped, so there are no empty items. It ends at a delimiter; the delimiter ' ' stands for all three.
[[nodiscard]] std::string getLineParam(std::string_view line, int index, std::string_view delimiters);

/// The line from the start of that item to its end.
[[nodiscard]] std::string getLineRest(std::string_view line, int index, std::string_view delimiters);

}  // namespace core
