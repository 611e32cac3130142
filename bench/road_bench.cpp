#include "account/query_table.h"
#include "account/user.h"
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/exchange/exchange.h"

namespace {

using account::QueueBase;
using test::Exchange;

bool queueOrders(int count)
{
    for (int number = 0; number < count; ++number) {
        const std::optional<std::string> path = core::makeAName(account::getSendPath());
        if (!path)
            return false;
        const bool written = platform::writeFile(
            *path, formatText("[PAYMENT]\r\nDOC_NUM = %d\r\nSUM = 1,00\r\nPURPOSE = rent\r\n", number + 1));
        core::unlockAName(true);
        if (!written || !account::appendTask(*path, practicebank::kPaymentType, "order", QueueBase::Outgoing))
            return false;
    }
    return true;
}

/// Gives the number of orders made ready for the bank.
int signAll()
{
    auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kCodeSingle);
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    int ready = 0;
    for (bool found = queue.getFirst(); found; found = queue.getNext()) {
        if (code(queue, Exchange::kDirector, test::Practice::kPassPhrase, false) ||
            !code(queue, Exchange::kAccountant, test::Practice::kPassPhrase, false))
            return ready;
        ++ready;
    }
    return ready;
}

/// Gives the number of answers decoded.
int decodeAll()
{
    auto* decode = core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneDecode);
    account::QueryTable& answers = *account::openBase(QueueBase::Incoming);
    int decoded = 0;
    for (bool found = answers.getFirst(); found; found = answers.getNext()) {
        if (decode(QueueBase::Incoming, Exchange::kDirector, test::Practice::kPassPhrase) ==
            contracts::CodingResult::Done)
            ++decoded;
    }
    return decoded;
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

            if (!queueOrders(orders) || signAll() != orders)
                return state.SkipWithError("an order was not queued or signed");
            if (Exchange::runSession() != 0)
                return state.SkipWithError("the exchange failed");
            if (decodeAll() != orders + 1)  // and the welcome letter
                return state.SkipWithError("an answer was not decoded");
        }
    };
}

const bench::Comparison comparisons[] = {
    {"road: 1,000 orders queued, signed, sent, answered, decoded, against 100", road(1'000), road(100), 12},
};

}  // namespace
