#pragma once

#include <string>
#include <vector>

namespace queuedesk {

/// What the bank calls a value of STAT.
struct StatusName {
    int code = 0;
    std::string name;
};

/// The records of DATA\status.ini, in its order; none when it cannot be read.
[[nodiscard]] std::vector<StatusName> readStatusNames();

}  // namespace queuedesk
