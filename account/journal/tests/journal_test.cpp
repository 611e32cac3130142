/*
 * Checks the journal's stored bytes, its chain of IDs and the part the user lock plays in starting
 * it, using a real user folder and, for the lock, a second process.
 */
#include "account/journal/journal.h"

#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <set>

namespace account {
namespace {

class ExchangeJournal : public testing::Test, protected test::UserFolder {};

TEST_F(ExchangeJournal, BeginsOnceAndStoresTheTimeInADateField)
{
    // This journal is destroyed at the end of the statement, so the next opening finds the Created
    // record and adds no other.
    ASSERT_TRUE(Journal::open());
    const auto journal = Journal::open();
    ProtTable& table = journal->table();
    ASSERT_EQ(table.getRecNum(), 1);

    ASSERT_TRUE(table.writeProtocol({JournalKind::Sent, 16, "c00001.req", "Longer name", {21, 12, 2003}, {14, 30, 5}}));

    // 105 is the ID that follows 1, the time 14:30:05 is stored as 00143005, and the name is cut
    // to eight characters.
    EXPECT_THAT(folder.read(kUser + "protocol.dat"),
                testing::EndsWith("105 2 200312210014300516 c00001.req  Longer n\x1A"));
    EXPECT_THAT(table.field("PROTECT").asString(), testing::MatchesRegex("[0-9A-F]{8}"));
    // Read as a date, 00143005 is year 0014, month 30, day 05.
    EXPECT_EQ(table.field("TIME").asString(), "05.30.0014");
    EXPECT_EQ(table.record().time._ttos(), "14:30:05");
    EXPECT_EQ(table.record().date._dtos(), "21.12.2003");

    table.field("TIME").setData("    3005");
    EXPECT_EQ(table.record().time._ttos(), "00:30:05");
}

TEST_F(ExchangeJournal, IdsFollowFromOneAnotherAndRepeat)
{
    ProtTable table;
    table.beginBatch();
    std::vector<int> ids;
    // Runs until the first repeated ID, when the set becomes smaller than the list.
    while (ids.size() == std::set(ids.begin(), ids.end()).size()) {
        ASSERT_TRUE(table.writeProtocol({}));
        ids.push_back(table.field("ID").asInt());
    }
    EXPECT_THAT(std::span(ids).first(5), testing::ElementsAre(1, 105, 1096, 5829, 6032));
    // The repeated ID was last seen 363 records earlier.
    EXPECT_EQ(ids.back(), ids.at(ids.size() - 1 - 363));
}

TEST_F(ExchangeJournal, OnlyTheHolderOfTheSlotBeginsIt)
{
    share();
    test::SecondProcess other([this](test::Peer& test) {
        logIn();
        const UserLock lock(LockSlot::JournalFile);
        // Signalled only once the slot is held, so the journal below is sure to find it taken.
        test.signal();
        test.await();
        return true;
    });
    ASSERT_TRUE(other.await());

    const auto journal = Journal::open();
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->table().getRecNum(), 0);
}

}  // namespace
}  // namespace account
