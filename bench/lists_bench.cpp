/*
 * Measures two things that a document list does on a large queue. overQueue fills the queue once,
 * with bare rows or with payment orders that have files, and hands it to a work function in each
 * iteration. Paging is judged by the rows it reads, which may not grow with the queue at all;
 * marking is judged by time, which may grow fifteenfold for ten times the orders.
 */
#include "account/user.h"
#include "bench/harness/comparison.h"
#include "documents/grid/table_pager.h"
#include "documents/lists/selection.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/user/user_folder.h"

namespace {

using Work = std::function<void(core::DTable& queue, benchmark::State& state)>;

enum class Rows { Bare, PaymentOrders };

/// Payment orders have a file each, which marking reads for the sums.
bench::Measurement overQueue(int rows, const Work& work, Rows kind = Rows::Bare)
{
    return [=](benchmark::State& state) {
        const test::UserFolder user;
        account::QueryTable& queue = test::UserFolder::queue();
        queue.beginBatch();
        for (int id = 1; id <= rows; ++id) {
            queue.row().setId(id);
            if (kind == Rows::PaymentOrders) {
                const std::string name = formatText("c%05d.req", id);
                if (!platform::writeFile(account::getSendPath() + name, "[PAYMENT]\r\nSUM = 1-50\r\n"))
                    return state.SkipWithError("the files were not written");
                queue.row().setType(test::UserFolder::kPaymentType);
                queue.row().setSource(name);
            }
            queue.insertRecord();
        }
        // The batch has to be closed before the count is checked, and the work starts only on a
        // queue with exactly the rows asked for.
        if (!queue.endBatch() || queue.getRecNum() != rows)
            return state.SkipWithError("the queue was not filled");

        for (auto _ : state)
            work(queue, state);
    };
}

/// The row filter is asked about every row that is read.
void browse(core::DTable& queue, benchmark::State& state)
{
    constexpr int kPage = 40;
    int reads = 0;
    // The count is at least 1 after the increment, so the filter lets every row through and serves
    // only to count.
    queue.setFilterHandle([&reads](core::DTable&) { return ++reads > 0; });
    docdesk::TablePager pager(queue);
    pager.setCapacity(kPage);
    pager.TopTable();
    pager.moveBy(kPage);
    pager.curTable(contracts::Anchor::Focused);
    // A pager that walked to the end row by row would show here: its reads would grow with the
    // queue and miss the ratio of 1.
    pager.BottomTable();
    // The filter refers to the local count, so it has to be taken off before this function
    // returns.
    queue.setFilterHandle({});
    state.counters[bench::kReadsCounter] = reads;
}

void markAllAndWalk(core::DTable& queue, benchmark::State& state)
{
    const std::string folder = account::getSendPath();
    docdesk::TDlgCollectionMarker marker(queue, &folder);
    for (bool found = queue.getFirstFilter(); found; found = queue.getNextFilter())
        marker.mark();
    // Every row was marked, so the sums must cover as many orders as the queue has; otherwise
    // skipped work would pass for speed.
    if (marker.getCountSumma() != queue.getRecNum())
        return state.SkipWithError("not every order was summed");
    // The walk is made from the marker, so the marking has to be finished first.
    docdesk::SelectionWalk walk(marker);
    for (bool found = walk.first(); found;)
        found = walk.next();
}

const bench::Comparison browsing{"list: paging through 100,000 documents against 1,000", overQueue(100'000, browse),
                                 overQueue(1'000, browse), 1};
const bench::Comparison marking{"list: marking and visiting 20,000 payment orders against 2,000",
                                overQueue(20'000, markAllAndWalk, Rows::PaymentOrders),
                                overQueue(2'000, markAllAndWalk, Rows::PaymentOrders), 15};

}  // namespace
