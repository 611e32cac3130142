/*
 * Times the whole trip of a batch of orders through the exchange, for 1,000 orders and for 100.
 * Each pass makes a fresh Exchange with the timer stopped, then queues, signs, sends and decodes
 * in that order, since each step works on what the one before it left. A wrong count or status
 * ends the benchmark with an error.
 */
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "platform/os/format_text.h"
#include "tests/support/exchange/exchange.h"

namespace {

using test::Exchange;

bool queueOrders(int count)
{
    for (int number = 0; number < count; ++number) {
        // Orders are numbered from 1, and the first refusal ends the queueing.
        if (!Exchange::queueOrder(
                formatText("[PAYMENT]\r\nDOC_NUM = %d\r\nSUM = 1,00\r\nPURPOSE = rent\r\n", number + 1)))
            return false;
    }
    return true;
}

/// Queue, two signatures, send, answer, decode.
bench::Measurement road(int orders)
{
    return [orders](benchmark::State& state) {
        const bench::Application application;
        for (auto _ : state) {
            state.PauseTiming();
            const Exchange exchange;
            state.ResumeTiming();

            if (!queueOrders(orders) || Exchange::signWaiting() != orders)
                return state.SkipWithError("an order was not queued or signed");
            if (Exchange::runSession() != 0)
                return state.SkipWithError("the exchange failed");
            if (Exchange::decodeAnswers() != orders + 1)  // and the welcome letter
                return state.SkipWithError("an answer was not decoded");
        }
    };
}

const bench::Comparison comparisons[] = {
    {"road: 1,000 orders queued, signed, sent, decoded, against 100", road(1'000), road(100), 12},
};

}  // namespace
