/*
 * Times the token module as it signs queued orders for the director and then for the accountant,
 * and checks that the time grows roughly in line with their number. Each iteration queues its
 * orders for a new user, and the clock runs only for the two signings.
 */
#include "bench/harness/comparison.h"
#include "crypto/gamma/tests/support/token_user.h"
#include "platform/os/format_text.h"

#include <random>

namespace {

std::string order(std::mt19937& random)
{
    return formatText("[PAYMENT]\nNUM = %d\nACC = 407028%d\nSUM = %d\n", random(), random(), random());
}

/// Both signatures and the encryption, over that many orders.
bench::Measurement signingRun(int orders)
{
    return [orders](benchmark::State& state) {
        std::mt19937 random;
        for ([[maybe_unused]] auto _ : state) {
            state.PauseTiming();
            // The optional lets reset destroy the user while the clock is stopped; a plain local
            // would go at the end of the scope, after it has resumed.
            std::optional<sealgamma::TokenUser> user(std::in_place);
            for (int row = 0; row < orders; ++row)
                user->queueDocument(user->kPaymentType, order(random));
            state.ResumeTiming();

            user->signAs(user->kDirector, user->kPassword, false);
            user->signAs(user->kAccountant, user->kPassword, false);

            state.PauseTiming();
            if (user->columnOf("STAT") != test::Texts(orders, "0"))
                state.SkipWithError("not every order was signed and encrypted");
            user.reset();
            state.ResumeTiming();
        }
    };
}

const bench::Comparison run{"token module: coding 1,000 orders against 100", signingRun(1'000), signingRun(100), 15};

}  // namespace
