#pragma once

// A transport whose exchange is written by the test that loads it.

#include "contracts/transport.h"

#include <functional>

namespace test {

inline constexpr char kTestTransport[] = "test_transport.dll";

struct TransportPlan {
    std::function<contracts::RunResult(const contracts::SeansBlock& line)> run;
    bool acceptsBlock = true;
    contracts::SeansBlock block;  ///< as it was handed over
};

inline constexpr core::Export<void(TransportPlan*)> kFollowPlan{"_FOLLOW_PLAN"};

}  // namespace test
