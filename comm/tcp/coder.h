#pragma once

#include "contracts/session_coder.h"

namespace tcplink {

enum class CoderResult { Loaded = 0, NoLibrary = 1, NoEntry = 2, Refused = 3 };

struct LoadedCoder {
    CoderResult result;
    std::unique_ptr<contracts::ACodeSes> coder;
};

/// A new coder from the library. For the thread of the windows.
[[nodiscard]] LoadedCoder loadCoder(std::string_view library);

}  // namespace tcplink
