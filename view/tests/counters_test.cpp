/*
 * Kills a second process at one file event after another while it draws a counter's number or
 * settles it, and checks that the next start finds the counters as before or as after. The states
 * to compare with are taken first, from files left alone and from uninterrupted runs. Each state
 * is read by yet another process, because its own draw and settlement clear up after the dead one.
 */
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/second_process.h"
#include "view/counters.h"
#include "view/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wxf {
namespace {

class Counters : public ViewFixture {
protected:
    /// The counters as the next start finds them: another program draws from a counter of its own and gives the
    /// number back, which finishes whatever a crash left.
    test::Texts countersAtTheNextStart()
    {
        test::SecondProcess next([&](test::Peer&) {
            logIn();
            const bool drawn = getSharedValue("Probe").has_value();
            setSharedValue(Settlement::GiveBack);
            return drawn;
        });
        EXPECT_TRUE(next.finish());
        test::Texts found;
        // Probe is the reader's own counter, so its entries are no part of the state compared.
        for (const std::string& pair : counters()) {
            if (!pair.starts_with("Probe"))
                found.push_back(pair);
        }
        return found;
    }

    void startAfresh()
    {
        // This also catches longer names that begin with share.ini and the .s0 files; a leftover
        // would carry over into the next kill point.
        for (const auto& item : std::filesystem::directory_iterator(folder.path(kUser))) {
            const std::string name = item.path().filename().string();
            if (name.starts_with("share.ini") || name.find(".s0") != std::string::npos)
                std::filesystem::remove(item.path());
        }
        writeText(kUser + "share.ini", "[Share]\nC_NUM = 7\nDocNum = 5\n");
    }
};

TEST_F(Counters, AKillAtAnyWriteOfADrawOrASettlementLeavesTheCountersOldOrNew)
{
    share();
    // The draw adds C_NUM_fix, the settlement takes it away again: the file grows, then shrinks.
    const auto drawAndSettle = [&](int killAt, bool settle) {
        logIn();
        // Armed just before the step under test, so events count from there; when settling is
        // tested, the draw runs whole first.
        if (killAt > 0 && !settle)
            test::dieAtFileEvent(killAt);
        if (!getSharedValue("C_NUM"))
            return false;
        if (killAt > 0 && settle)
            test::dieAtFileEvent(killAt);
        if (settle)
            setSharedValue(Settlement::Commit);
        return true;
    };
    const auto outcome = [&](bool settle) {
        startAfresh();
        test::SecondProcess whole([&](test::Peer&) { return drawAndSettle(0, settle); });
        EXPECT_TRUE(whole.finish());
        return countersAtTheNextStart();
    };
    startAfresh();
    const test::Texts untouched = countersAtTheNextStart();
    const test::Texts drawn = outcome(false);
    const test::Texts settled = outcome(true);
    // Were two of these states equal, the comparison below could not tell old from new.
    ASSERT_NE(drawn, untouched);
    ASSERT_NE(settled, drawn);

    for (const bool settle : {false, true}) {
        const test::Texts& before = settle ? drawn : untouched;
        const test::Texts& after = settle ? settled : drawn;
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { startAfresh(); },
            .run = [&](int killAt) { return drawAndSettle(killAt, settle); },
            .check =
                [&](bool ended) {
                    const test::Texts seen = countersAtTheNextStart();
                    // A run that ended must show the new state; only a killed one may show the
                    // old.
                    EXPECT_TRUE(seen == after || (!ended && seen == before))
                        << (settle ? "settling: " : "drawing: ") << testing::PrintToString(seen);
                },
        });
        EXPECT_GT(points, 2);
    }
}

}  // namespace
}  // namespace wxf
