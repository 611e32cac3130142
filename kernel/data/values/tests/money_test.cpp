/*
 * Checks decimal amounts from parsing to stored bytes, and their spelling in Russian words. Most
 * comparisons go through the plain text of an amount, which shows its exact digits. The rounding
 * function and the overflow handler are global, so the fixture installs its own handler, collects
 * the messages and resets both after each test.
 */
#include "kernel/data/values/amount_words.h"
#include "kernel/data/values/money.h"
#include "platform/os/encoding.h"

#include <gmock/gmock.h>

#include <limits>

namespace core {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

// Each test gets a new fixture, so reports_ holds just the messages of that test.
class MoneyTest : public testing::Test {
protected:
    MoneyTest()
    {
        setMoneyException([this](std::string_view message) { reports_.emplace_back(message); });
    }
    ~MoneyTest() override
    {
        // The handler captures this fixture and must be gone before reports_ is destroyed.
        setMoneyException(nullptr);
        setRound(MoneyRound2);
    }

    std::vector<std::string> reports_;
};

TEST_F(MoneyTest, ParsesDigitsSignAndPointOnly)
{
    // Other characters are skipped, as is a minus after the first digit: "5-3" is 53. Decimals
    // beyond the twentieth are cut, not rounded.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a1b2.3c-4", "12.34"}, {"+7", "7"}, {"5-3", "53"}, {"12,345=67", "1234567"},
        {" -.50", "-0.5"},      {"-0", "0"}, {"", "0"},     {"0.000000000000000000019", "0.00000000000000000001"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(Money(text)._mtosp(), plain) << text;

    // Of 20 digits the last 19 remain, and the flag tells that the first was lost.
    const Money tooLong("12345678901234567890");
    EXPECT_TRUE(tooLong.overflowed());
    EXPECT_EQ(tooLong._mtosp(), "2345678901234567890");
    EXPECT_EQ(Money(std::numeric_limits<std::int32_t>::min())._mtosp(), "-2147483648");
    EXPECT_EQ(Money(4294967295U)._mtosp(), "4294967295");
}

TEST_F(MoneyTest, ReportsOverflowAndKeepsTheAmount)
{
    // The largest whole part has 19 digits. A failed operation leaves the amount as it was and
    // sets the flag; the next successful one clears it.
    Money largest("9999999999999999999");
    EXPECT_TRUE((largest += 1).overflowed());
    EXPECT_FALSE((largest -= 1).overflowed());

    Money seven = 7;
    EXPECT_TRUE((seven /= 0).overflowed());
    // 7 moved by 19 places would need 20 digits.
    EXPECT_TRUE((seven <<= 19).overflowed());
    EXPECT_EQ(seven, 7);
    EXPECT_THAT(reports_, testing::AllOf(testing::SizeIs(3), testing::Each("Money run-time error: Overflow")));
}

TEST_F(MoneyTest, CutsQuotientsAndRoundsShifts)
{
    EXPECT_EQ((Money(2) / 3)._mtosp(), "0.66666666666666666666");
    EXPECT_EQ((Money("123.456") >> 2)._mtosp(), "1.23456");
    EXPECT_EQ((Money("123.456") >> -2)._mtosp(), "12345.6");
    // 5 moved by 21 places is half a unit of the twentieth decimal, and shifts round it up; the
    // quotient above is cut instead.
    EXPECT_EQ((Money(5) >> 21)._mtosp(), "0.00000000000000000001");
    // The smallest int has no positive counterpart, so the shift cannot simply negate its count.
    EXPECT_TRUE((Money(5) << std::numeric_limits<int>::min()).zero());
}

TEST_F(MoneyTest, RoundsByTheInstalledFunction)
{
    // MoneyRound2 looks at the first dropped digit alone, so 2.4449 gives 2.44. MoneyRound carries
    // from the last digit upwards: 2.4449, 2.445, 2.45. Halves go away from zero, and without a
    // function nothing is rounded.
    const struct {
        RoundFunction function;
        std::string_view amount, rounded;
    } cases[] = {
        {MoneyRound2, "2.4449", "2.44"},  {MoneyRound2, "-2.445", "-2.45"}, {MoneyRound2, "9.995", "10"},
        {MoneyRound2, "-0.004", "0"},     {MoneyRound, "2.4449", "2.45"},   {MoneyRound, "2.4444", "2.44"},
        {MoneyTruncate, "9.995", "9.99"}, {nullptr, "9.995", "9.995"},
    };
    for (const auto& [function, amount, rounded] : cases) {
        setRound(function);
        EXPECT_EQ(round(Money(amount), 2)._mtosp(), rounded) << amount;
    }
}

TEST_F(MoneyTest, OrdersBySignAndHoldsAllZerosEqual)
{
    EXPECT_LT(Money(-3), Money(-2));
    EXPECT_LT(Money(-3), Money(2));
    EXPECT_GT(Money("0.1"), Money());
    // Zero can carry a minus sign, yet it must equal plain zero.
    EXPECT_TRUE((-Money()).isNegative());
    EXPECT_EQ(-Money(), Money());
}

TEST_F(MoneyTest, WritesText)
{
    EXPECT_EQ(Money("123.45")._mtosp(1), "123.5");
    EXPECT_EQ(Money("0.995")._mtosp(2), "1.00");
    // _mtos rounds to a whole number first and keeps the sign even of a zero result.
    EXPECT_EQ(Money("-0.4")._mtos(), "-0");
    // 12344.5 rounds to 12345, whose last two digits follow '='; the result is padded to 10
    // characters.
    EXPECT_EQ(Money("12344.5")._mtos(10), "    123=45");
}

TEST_F(MoneyTest, PacksStoredForms)
{
    // Two decimal digits share a byte, and the last half-byte is the sign: C for plus, D for
    // minus. 123.45 is rounded to 123 and ends in 12 3C. An amount that rounds to zero loses its
    // minus.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"123.45", "\0\0\0\0\0\0\0\0\x12\x3C"sv},
        {"-0.5", "\0\0\0\0\0\0\0\0\0\x1D"sv},
        {"-0.4", "\0\0\0\0\0\0\0\0\0\x0C"sv},
        {"123456789012345678", "\x01\x23\x45\x67\x89\x01\x23\x45\x67\x8C"sv},
    };
    Money read;
    for (const auto& [text, stored] : cases) {
        EXPECT_THAT(Money(text)._getData().value(), testing::ElementsAreArray(stored)) << text;
        read._setData(stored);
        EXPECT_EQ(read, round(Money(text), 0));
    }
    // A half-byte that is not a digit reads as 0, and the sign F as plus, so 1, 2, C gives 120.
    read._setData("\0\0\0\0\0\0\0\0\x12\xCF"sv);
    EXPECT_EQ(read, 120);

    EXPECT_FALSE(Money("1234567890123456789")._getData());
    EXPECT_THAT(reports_, ElementsAre("Money run-time error: Conversion overflow"));

    // The wide form starts with the sign and keeps the decimals, so -123.45 returns unrounded.
    const auto wide = "\xD0\0\0\0\0\0\0\0\x01\x23\x45\0\0\0\0\0\0\0\0\0"sv;
    EXPECT_THAT(Money("-123.45").getWideData(), testing::ElementsAreArray(wide));
    read.setWideData(wide);
    EXPECT_EQ(read._mtosp(), "-123.45");
}

// The words come in the DOS encoding; UTF-8 makes them comparable with the literals here and
// readable in a failure.
std::string shown(const std::optional<std::string>& words)
{
    return platform::toUtf8(words.value_or("none"));
}

TEST(AmountWords, DeclinesRoublesAndKopecks)
{
    // The digits count kopecks: 12345 is 123 roubles 45. The last two digits of a number choose
    // the noun's ending, so 21 takes the singular but 112 and 11 the plural. Leading blanks are
    // accepted, a sign or a point is not.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"12345", "Сто двадцать т\x70и рубля 45 копеек"},
        {"2101", "Двадцать один рубль 01 копейка"},
        {"5", "Ноль рублей 05 копеек"},
        {"  1000000", "Десять тысяч рублей 00 копеек"},
        {"11222", "Сто двенадцать рублей 22 копейки"},
        {"200100100011", "Два миллиарда один миллион одна тысяча рублей 11 копеек"},
        {"-500", "none"},
        {"1.50", "none"},
    };
    for (const auto& [digits, words] : cases)
        EXPECT_EQ(shown(word_money(digits)), words);
}

TEST(AmountWords, WritesOtherCurrencies)
{
    EXPECT_EQ(shown(word_valut("12345", 7)), "Один и 2345/10000");
    EXPECT_EQ(shown(word_valut("2", -1)), "Два ");
    // The last two digits are the fraction and are dropped here: 2200099 is spelled as 22000.
    EXPECT_EQ(shown(word_currency("2200099", 2)), "Двадцать две тысячи ");
    EXPECT_EQ(shown(word_currency("1" + std::string(20, '0'), 0)), "Сто квинтилионов ");
    EXPECT_EQ(shown(word_currency(std::string(22, '0'), 0)), "none");

    // The mode makes the final unit feminine, "одна" for "один", but word_money keeps its
    // masculine rouble. It lasts until reset, hence the call at the end.
    word_valut_mode(true);
    EXPECT_EQ(shown(word_currency("1002101", 0)), "Один миллион две тысячи сто одна ");
    EXPECT_EQ(shown(word_money("100")), "Один рубль 00 копеек");
    word_valut_mode(false);
}

}  // namespace
}  // namespace core
