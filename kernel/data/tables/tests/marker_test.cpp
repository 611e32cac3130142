/*
 * Checks how markers choose colours and which rows count as marked. A row can be marked by a
 * condition, by a function or by its position in a list that the test owns.
 */
#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/tables/tests/sample_tables.h"

namespace core {
namespace {

using testing::ElementsAre;

std::vector<int> markedIds(TConditionMarker& marker)
{
    // The handle stays on the table after the return and goes on calling the marker.
    marker.table().setFilterHandle([&](DTable&) { return marker.isMark(); });
    return idsOf(marker.table());
}

TEST(Marker, AsksItsFunctionThenItsColours)
{
    TMarker marker;
    EXPECT_EQ(marker.getColor(ColorState::Text, 5), 5);
    marker.setColor(ColorState::Text, 7);
    // The function is asked first. When it returns kNoColor, the marker's own colour applies, and
    // after that the caller's default.
    marker.setColorFunction([](ColorState state) { return state == ColorState::Background ? 9 : kNoColor; });
    EXPECT_EQ(marker.getColor(ColorState::Text, 5), 7);
    EXPECT_EQ(marker.getColor(ColorState::Background, 5), 9);
}

TEST(Marker, TogglesOnlyWhatNeitherConditionNorFunctionMarks)
{
    Numbers table;
    addRows(table, 6);
    MarkedPositions positions;
    TUserMarker marker(table, &positions);
    EXPECT_TRUE(markedIds(marker).empty());
    marker.setUserFunction([](DTable& row) { return idOf(row) == 1; });
    ASSERT_TRUE(marker.setCondition("ID == 2"));
    // A wrong or empty text is refused and leaves the earlier condition in force, as row 2 shows
    // below.
    EXPECT_FALSE(marker.setCondition("ID = 3") || marker.setCondition(""));

    // Row 3 is toggled on and off again. Row 2 is marked by the condition, so the call succeeds
    // but stores nothing, while row 1, marked by the function, returns false. That leaves 6, 4, 5,
    // in the order of marking.
    for (const Position position : {6, 1, 2, 3, 4, 3, 5}) {
        table.goToPos(position);
        EXPECT_EQ(marker.mark(), position != 1);
    }
    EXPECT_THAT(markedIds(marker), ElementsAre(1, 2, 4, 5, 6));
    EXPECT_THAT(std::vector(positions.begin(), positions.end()), ElementsAre(6, 4, 5));
    positions.atRemove(0);
    EXPECT_EQ(std::pair(marker.findMark(5), marker.findMark(6)), std::pair(1, -1));

    // Clearing drops the stored positions but keeps the condition and the function.
    marker.clear();
    EXPECT_THAT(markedIds(marker), ElementsAre(1, 2));
    table.deleteRecord();
    EXPECT_FALSE(marker.mark());
}

}  // namespace
}  // namespace core
