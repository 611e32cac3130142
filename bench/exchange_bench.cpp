/*
 * Measures how an exchange session grows from 100 documents to 1,000, once for documents going out
 * and once for answers coming in. One function serves both directions: it takes the step that adds
 * a single item as a function pointer, fills the exchange with the clock stopped and then times
 * the session.
 */
#include "account/query_table.h"
#include "account/user.h"
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/exchange/exchange.h"

namespace {

using account::QueueBase;
using test::Exchange;

constexpr int kOutgoingLetterType = 2;
const std::string kContent(1000, 'x');

// The exchange goes unused, since the queue is reached through the account functions; the
// parameter makes both adding functions fit the pointer that session takes.
void addReadyDocument(Exchange&, int number)
{
    const std::string name = formatText("d%05d.req", number);
    if (!platform::writeFile(account::getSendPath() + name, kContent) ||
        !account::appendTask(account::getSendPath() + name, kOutgoingLetterType, "letter", QueueBase::Outgoing))
        return;
    const account::QueueRow row = account::openBase(QueueBase::Outgoing)->row();
    row.setStatus(account::QueueStatus::Ready);
    row.setDest(name);
    row.setDestLength(std::ssize(kContent));
    row.setGuid(name);
    // The update comes after all the setters, so that it covers every field.
    row.table().updateRecord();
}

void addAnswer(Exchange& exchange, int)
{
    exchange.bank().queue(practicebank::letter("letter", kContent));
}

bench::Measurement session(void (*add)(Exchange&, int number), int count)
{
    return [=](benchmark::State& state) {
        const bench::Application application;

        for (auto _ : state) {
            state.PauseTiming();
            Exchange exchange;
            for (int number = 0; number < count; ++number)
                add(exchange, number);
            // The clock now runs to the end of the iteration, so clearing away the exchange is
            // timed along with the session.
            state.ResumeTiming();

            // Every file takes at least four frames.
            if (Exchange::runSession() != 0 || exchange.server.frameCount() < 4 * count)
                return state.SkipWithError("the exchange was not completed");
        }
    };
}

const bench::Comparison comparisons[] = {
    {"sending: 1,000 documents against 100", session(addReadyDocument, 1'000), session(addReadyDocument, 100), 15},
    {"receiving: 1,000 answers against 100", session(addAnswer, 1'000), session(addAnswer, 100), 15},
};

}  // namespace
