/*
 * Compares Money and OdbDate results with those that a Python script, oracle.py, prints for
 * generated cases. Each test fetches its cases as one text, reads them word by word until
 * extraction fails, and works each one out again in C++. A final count then shows whether the
 * whole list was read.
 */
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace core {
namespace {

constexpr int kCases = 4000;

std::istringstream casesFromPython(const std::string& kind)
{
    const test::TempFolder folder;
    const std::string script = test::sourcePath("kernel/data/values/tests/oracle.py");
    EXPECT_EQ(std::system(("python3 '" + script + "' " + kind + " > '" + folder.path("cases") + "'").c_str()), 0);
    // The stream gets its own text, so it can outlive `folder`, which ends with this function.
    return std::istringstream(folder.read("cases"));
}

std::string calculate(Money left, char operation, const Money& right)
{
    switch (operation) {
    case '+':
        left += right;
        break;
    case '-':
        left -= right;
        break;
    case '*':
        left *= right;
        break;
    default:
        left /= right;
    }
    return left.overflowed() ? "overflow" : left._mtosp(Money::kFractionDigits);
}

TEST(Oracle, MoneyAgreesWithDecimal)
{
    // The empty handler lets an overflow pass on to calculate, which turns it into the word
    // "overflow" for comparison with the script's answer.
    setMoneyException([](std::string_view) {});
    auto cases = casesFromPython("money");
    int count = 0;
    char operation = 0;
    for (std::string left, right, expected; cases >> left >> operation >> right >> expected; ++count)
        ASSERT_EQ(calculate(Money(left), operation, Money(right)), expected) << left << operation << right;
    // Without this check an empty or cut list would pass, since the loop simply stops at the first
    // case it cannot read.
    EXPECT_EQ(count, kCases);
    setMoneyException(nullptr);
}

TEST(Oracle, DatesAgreeWithDatetime)
{
    auto cases = casesFromPython("dates");
    int count = 0;
    int days = 0;
    int weekday = 0;
    for (std::string first, second; cases >> first >> days >> second >> weekday; ++count) {
        ASSERT_EQ((OdbDate(first) + days)._dtos(), second);
        // Each line serves for both directions: adding `days` to the first date and taking them
        // from the second.
        ASSERT_EQ((OdbDate(second) - days)._dtos(), first);
        ASSERT_EQ(dayInterval(OdbDate(first), OdbDate(second)), days) << first;
        ASSERT_EQ(OdbDate(first).dayOfWeek(), weekday) << first;
    }
    EXPECT_EQ(count, kCases);
}

}  // namespace
}  // namespace core
