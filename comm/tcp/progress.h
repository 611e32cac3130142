#pragma once

#include "contracts/transport.h"

#include <cstdint>

namespace tcplink {

enum class Outcome { Done, NotProcessed, Failed };

/// The line of one file in the session window: its number and comment, then a percentage, then the outcome.
class Progress {
public:
    /// Shows nothing.
    Progress() = default;
    Progress(contracts::PrintCallback* print, int number, std::string_view comment);

    void start(std::int64_t total);
    void advanceTo(std::int64_t position);
    void finish(Outcome outcome) const;

private:
    void show(std::string_view text) const;

    contracts::PrintCallback* print_ = nullptr;
    std::int64_t total_ = 0;
    int percent_ = 0;
};

}  // namespace tcplink
