/*
 * Checks how the cost of engine work grows: ten times the documents or records may take at most
 * fifteen times as long. One measurement queues many documents for a fresh user. The other queues
 * a single document with a given number of records and runs one hook of the engine library on it
 * in each iteration. The hooks are wrapped to share one signature and to answer with a bool, so
 * that one measurement serves them all.
 */
#include "account/user.h"
#include "bench/harness/comparison.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "platform/os/format_text.h"
#include "tests/support/user/user_folder.h"
#include "view/document_hooks.h"

namespace {

using test::UserFolder;

bench::Measurement queueing(int documents)
{
    return [documents](benchmark::State& state) {
        for (auto _ : state) {
            // The numbers start again from 0 in each iteration, so each gets a user folder of its
            // own; making it and clearing it away are timed as well.
            const UserFolder user;
            for (int number = 0; number < documents; ++number) {
                const std::string path = formatText("%sc%05d.req", account::getSendPath(), number);
                if (!account::appendTask(path, UserFolder::kPaymentType, "payment", account::QueueBase::Outgoing))
                    return state.SkipWithError("a document was not queued");
            }
        }
    };
}

/// Gives false when the hook did not do its work.
using Hook = std::function<bool(core::DTable& row, const std::string& path)>;

bench::Measurement overRecords(int records, const Hook& hook)
{
    // The capture has to be by value: growthOf is handed a temporary Hook, which is gone before
    // main runs the measurement.
    return [=](benchmark::State& state) {
        const UserFolder user;
        user.writeText(UserFolder::kData + "payment.if2", "#IF @N@ != \"\"\nN @N@: @$SUM@\n#END\n");
        user.writeScript(UserFolder::kData + "payment.prn",
                         "int main(pointer task, pointer settings, string& error, string output) { return 1; }");
        std::string text;
        for (int number = 0; number < records; ++number)
            text += formatText("[PAYMENT]\nN = %d\nSUM = 123456\n", number);
        const std::string path = account::getSendPath() + user.queueDocument(UserFolder::kPaymentType, text);

        // The document is queued once, above, so only the hook's work on it is timed.
        for (auto _ : state) {
            if (!hook(UserFolder::queue(), path))
                return state.SkipWithError("the document was not read");
        }
    };
}

bool quickView(core::DTable& row, const std::string& path)
{
    return core::getFunction(wxf::kEngineLibrary, wxf::kQuickView)(row, path, false, 0, [](std::string_view) {});
}

// Every record's sum is 123456 and the filter asks for 1, so no record can end the search early by
// matching. The answer is turned round: true means that the filter rejected the document, as it
// should.
bool filterThatMisses(core::DTable& row, const std::string& path)
{
    core::LogFilter filter;
    core::LogAtom& sum = filter.addAtom(core::LogFilter::kAtEnd, "", core::LogCode::Equal, "1");
    sum.field = "SUM";
    sum.kind = core::LogAtom::kMoney;
    filter.addLog(core::LogFilter::kAtEnd, core::LogCode::End);
    return !core::getFunction(wxf::kEngineLibrary, wxf::kCheckFilterDoc)(filter, row, path, false, nullptr);
}

// Success is judged by whether the page callback was called at least once.
bool print(core::DTable& row, const std::string& path)
{
    int pages = 0;
    core::getFunction(wxf::kEngineLibrary, wxf::kPrintDoc)(row, path, account::getUserPath() + "out", false,
                                                           [&](std::string_view) { ++pages; }, {});
    return pages > 0;
}

bench::Comparison growthOf(const std::string& name, const Hook& hook)
{
    // Linear growth gives a ratio near 10, which 15 lets through with some room; quadratic growth
    // would come near 100 and miss.
    return {name + ": 1,000 records against 100", overRecords(1'000, hook), overRecords(100, hook), 15};
}

const bench::Comparison comparisons[] = {
    {"queueing: 10,000 documents against 1,000", queueing(10'000), queueing(1'000), 15},
    growthOf("quick view", quickView),
    growthOf("filter", filterThatMisses),
    growthOf("print loop", print),
};

}  // namespace
