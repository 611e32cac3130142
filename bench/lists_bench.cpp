#include "bench/harness/comparison.h"
#include "documents/grid/table_pager.h"
#include "documents/lists/selection.h"
#include "tests/support/user/user_folder.h"

namespace {

using Work = std::function<void(core::DTable& queue, benchmark::State& state)>;

bench::Measurement overQueue(int rows, const Work& work)
{
    return [=](benchmark::State& state) {
        const test::UserFolder user;
        account::QueryTable& queue = test::UserFolder::queue();
        queue.beginBatch();
        for (int id = 1; id <= rows; ++id) {
            queue.row().setId(id);
            queue.insertRecord();
        }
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
    queue.setFilterHandle([&reads](core::DTable&) { return ++reads > 0; });
    docdesk::TablePager pager(queue);
    pager.setCapacity(kPage);
    pager.TopTable();
    pager.moveBy(kPage);
    pager.curTable(contracts::Anchor::Focused);
    pager.BottomTable();
    queue.setFilterHandle({});
    state.counters[bench::kReadsCounter] = reads;
}

void markAllAndWalk(core::DTable& queue, benchmark::State& /*state*/)
{
    docdesk::TDlgCollectionMarker marker(queue, nullptr);
    for (bool found = queue.getFirstFilter(); found; found = queue.getNextFilter())
        marker.mark();
    docdesk::SelectionWalk walk(marker);
    for (bool found = walk.first(); found;)
        found = walk.next();
}

const bench::Comparison browsing{"list: paging through 100,000 documents against 1,000", overQueue(100'000, browse),
                                 overQueue(1'000, browse), 1};
const bench::Comparison marking{"list: marking and visiting 50,000 documents against 5,000",
                                overQueue(50'000, markAllAndWalk), overQueue(5'000, markAllAndWalk), 15};

}  // namespace
