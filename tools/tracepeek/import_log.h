#pragma once

// The log that an import's control script writes: docs/formats/import.md.

#include "kernel/data/values/money.h"

#include <vector>

namespace tracepeek {

struct Total {
    int count = 0;
    core::Money sum;

    [[nodiscard]] std::string countText() const { return std::to_string(count); }
    [[nodiscard]] std::string sumText() const;
};

/// Only the first detail of a document has the first three texts.
struct Detail {
    std::string runningNumber;
    std::string document;
    std::string amount;
    std::string text;
};

struct ImportLog {
    Total checked;
    Total rejected;
    Total corrected;
    std::vector<Detail> errors;
    std::vector<Detail> replacements;
};

[[nodiscard]] ImportLog parseLog(std::string_view text);

}  // namespace tracepeek
