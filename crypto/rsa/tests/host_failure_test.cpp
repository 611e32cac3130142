#include "crypto/rsa/tests/module_test.h"
#include "tests/support/user/coding_queue.h"

#include <stdexcept>

namespace sealomega {
namespace {

using testing::ElementsAre;

class HostFailure : public test::CodingQueue<ModuleTest> {};

// The host's walk over its queue is another library, which may throw what it likes: the run ends with the error
// told and nothing signed, and the next run signs.
TEST_F(HostFailure, WhatTheWalkThrowsEndsTheRunInsideTheModule)
{
    queueOrder();
    const std::string before = state();
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, {kDirector, kPassword});
    task.firstDoc = []() -> bool { throw std::runtime_error("Очередь недоступна"); };
    entry(contracts::kCodeFuncN)(task, true);
    EXPECT_THAT(boxes.errors, ElementsAre("Очередь недоступна"));
    EXPECT_EQ(state(), before);

    signAs(kDirector);
    EXPECT_EQ(row().status(), account::QueueStatus::NeedsSecondSignature);
}

}  // namespace
}  // namespace sealomega
