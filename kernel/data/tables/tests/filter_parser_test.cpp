/*
 * Runs filter texts through the parser and checks the result in three ways: by the rows a table
 * then lets through, by the constant stored in a condition, and by the status after a refusal.
 * That status is read with getFilterStatus and not from the table. Named parameters are kept in a
 * list outside the condition and can be given values after parsing.
 */
#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/tests/sample_tables.h"

namespace core {
namespace {

using testing::ElementsAre;

TEST(FilterParser, SelectsRows)
{
    Numbers table;
    addRows(table, 12);
    // A comparison without a field name takes the field before it, as in the second text. && binds
    // tighter than ||: the third text gives 2 and 9, where reading from left to right would give
    // only 2.
    const struct {
        std::string_view text;
        std::vector<int> ids;
    } cases[] = {
        {"ID<3||ID>=11", {1, 2, 11, 12}},
        {" ID > 1 && < 5 && != 3 ", {2, 4}},
        {"ID == 9 || TYPE == 2 && ID <= 2", {2, 9}},
        {"(ID == 9 || TYPE == 2) && ((ID > 2))", {9, 12}},
        {"ID || 5 && ID == 7", {7}},
        {"ID == 50 || ID == 60", {}},
    };
    for (const auto& [text, ids] : cases) {
        // Each text replaces the previous filter in the same slot.
        ASSERT_TRUE(table.setFilter(text, FilterSlot::First)) << text;
        EXPECT_EQ(idsOf(table), ids) << text;
    }
}

TEST(FilterParser, ReadsQuotesAndEscapes)
{
    Numbers table;
    // Operators and brackets inside quotes are plain text, and quotes may open in the middle of a
    // word. An unclosed quote runs to the end, trailing space included, and a backslash at the
    // very end is dropped.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(X == "a (b) && c")", "a (b) && c"},
        {R"(X == say\ \"hi\")", R"(say "hi")"},
        {R"(X == a"b c")", "ab c"},
        {R"(X == "open )", "open "},
        {R"(X == end\)", "end"},
        {R"(X == "")", ""},
    };
    for (const auto& [text, value] : cases) {
        const Condition condition = setFilterExpr(text, table);
        ASSERT_TRUE(condition) << text;
        EXPECT_EQ(condition->constant->asString(), value);
    }
}

TEST(FilterParser, RefusesWrongTexts)
{
    Numbers table;
    // The last three go beyond limits: a name of 64 characters, a value of 256, and brackets
    // nested so deeply that unbounded recursion could exhaust the stack.
    const std::string wrong[] = {"ID",
                                 "ID = 1",
                                 "ID => 1",
                                 "(ID == 1",
                                 "ID == 1)",
                                 "ID == 1 TYPE == 2",
                                 "ID == 1 &&",
                                 "ID == \"1\"2",
                                 std::string(" == 1").insert(0, 64, 'N'),
                                 std::string("ID == ").append(256, '1'),
                                 std::string(100'000, '(')};
    for (const std::string& text : wrong) {
        EXPECT_FALSE(setFilterExpr(text, table));
        EXPECT_EQ(getFilterStatus(), TableStatus::FilterSyntax) << text.substr(0, 20);
    }
    EXPECT_FALSE(setFilterExpr("== 1", table));
    EXPECT_EQ(getFilterStatus(), TableStatus::UnknownField);
    // A blank text yields no condition either, but it is no error. Only the status tells the two
    // apart.
    EXPECT_FALSE(setFilterExpr("  ", table));
    EXPECT_EQ(getFilterStatus(), TableStatus::Ok);
}

TEST(FilterParser, SharesParametersByName)
{
    Numbers table;
    addRows(table, 12);
    Condition condition = setFilterExpr("ID >= %low end% && <= %TO% || TYPE == %low end%", table);
    EXPECT_EQ(std::pair(getCount(condition.get()), getLen(condition.get())), std::pair(3, 12));
    // Passing false keeps the parameters gathered so far, and %TO% joins the existing one of that
    // name, so the list still holds two.
    EXPECT_TRUE(setFilterExpr("ID == %TO%", table, false));

    const FilterParameters parameters = getFilterParamList();
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0]->getTitle(), "low end");
    EXPECT_EQ(parameters[1]->sysID(), 33);
    *parameters[0] = 2;
    *parameters[1] = 3;
    // The values were set after parsing, so the condition reads its parameters when rows are
    // checked. With 2 and 3 it selects ids 2 and 3 by range, and 12 because its TYPE is 2.
    table.setFilter(std::move(condition), FilterSlot::Second);
    EXPECT_THAT(idsOf(table), ElementsAre(2, 3, 12));
}

}  // namespace
}  // namespace core
