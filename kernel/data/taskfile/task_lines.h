#pragma once

// The single lines of the task-file format.

#include "kernel/data/taskfile/simple_record.h"

#include <optional>

namespace core {

/// "[00000001]": only digits between the brackets.
[[nodiscard]] bool isNumber(std::string_view line);

/// Any other line that begins with '['.
[[nodiscard]] bool isSection(std::string_view line);

/// "NUM=00000002", exactly as it is written.
[[nodiscard]] bool isCountLine(std::string_view line);

[[nodiscard]] std::string parseSectionName(std::string_view line);

/// The first word and the rest.
[[nodiscard]] SimplePair parsePair(std::string_view line);

// Lines as they are written, with their CR LF. No name or value can end its line early or pass for another kind.

[[nodiscard]] std::string sectionLine(std::string_view name);
[[nodiscard]] std::string countLine(std::int64_t count);
[[nodiscard]] std::string numberLine(std::int64_t number);

/// Nothing when a line would be longer than readers accept.
[[nodiscard]] std::optional<std::string> pairLines(const SimpleRecord& record);

}  // namespace core
