/*
 * Times the outgoing and incoming queues of a session at 1,000 and 100 entries. With ten times the
 * entries, linear work takes about ten times as long, while a full search for each entry takes
 * nearer a hundred.
 */
#include "account/journal/journal.h"
#include "bench/harness/comparison.h"
#include "comm/linkdesk/queues/received_queue.h"
#include "comm/linkdesk/tests/ready_document.h"
#include "platform/os/format_text.h"

namespace {

using account::QueueBase;
using contracts::QueueResult;
using linkdesk::LineForm;

bench::Measurement sending(int documents)
{
    return [documents](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            // A fresh user on each pass, because the loop below uses up the queued documents.
            const test::UserFolder user;
            for (int number = 0; number < documents; ++number)
                queueReady(user, "payment");
            account::ProtTable journal;
            linkdesk::OutgoingQueue outgoing(user.queue(), journal);
            state.ResumeTiming();

            int sent = 0;
            // next chooses the document that markSent then marks, so the order matters. The loop
            // ends on an empty queue or a failed mark, and the count tells the two apart.
            while (!outgoing.next(LineForm::Authenticated).empty() &&
                   outgoing.markSent("00000001") == QueueResult::Done)
                ++sent;
            if (sent != documents)
                return state.SkipWithError("a document was not sent");
        }
    };
}

bench::Measurement receiving(int answers)
{
    return [answers](benchmark::State& state) {
        for (auto _ : state) {
            // Unlike in sending, the timer also covers making the user and opening the queues.
            const test::UserFolder user;
            account::ProtTable journal;
            linkdesk::ReceivedQueue received(user.queue(QueueBase::Incoming), user.queue(QueueBase::Auxiliary),
                                             journal);
            if (!received.open())
                return state.SkipWithError("the queue did not open");
            for (int number = 0; number < answers; ++number) {
                // Answer 7 becomes "7.ans|G7|5|17|paid|00000007|*|1", so no two lines of a pass
                // are alike.
                const std::string line = formatText("%d.ans|G%d|5|17|paid|%08d|*|1", number, number, number);
                if (received.append(line, LineForm::Authenticated) != QueueResult::Done)
                    return state.SkipWithError("an answer was not queued");
            }
        }
    };
}

const bench::Comparison comparisons[] = {
    {"session queues: sending 1,000 documents against 100", sending(1'000), sending(100), 15},
    {"session queues: receiving 1,000 answers against 100", receiving(1'000), receiving(100), 15},
};

}  // namespace
