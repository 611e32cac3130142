/*
 * Checks dates and times through their texts, stored bytes and arithmetic. The tables pair each
 * input with its corrected text and with the verdict of the validator, since the constructors
 * repair what the validators refuse. Style, delimiter and century are settings of the whole
 * process, so the test that changes them must leave them as the other tests expect.
 */
#include "kernel/data/values/date.h"
#include "kernel/data/values/time_of_day.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using namespace std::string_view_literals;

struct TextCase {
    std::string_view text, corrected;
    bool valid;
};

TEST(OdbDate, CorrectsWhatItWouldNotAccept)
{
    // Parts are corrected separately: month 13 becomes 12, day 0 becomes 1, and day 31 is cut to
    // the length of the month. A blank may lead a part but not follow its digit, and a wholly
    // blank date is valid.
    const TextCase cases[] = {
        {"31.02.2004", "29.02.2004", false}, {"29.02.2100", "28.02.2100", false}, {"29.02.2000", "29.02.2000", true},
        {"00.13.2003", "01.12.2003", false}, {"01.02.03", "01.02.1903", true},    {"5 .06.2007", "01.06.2007", false},
        {" 5/06/2007", "05.06.2007", true},  {"01.02.20x3", "01.02.    ", false}, {"", "  .  .    ", true},
        {"  .  .    ", "  .  .    ", true},  {"        ", "  .  .    ", true},
    };
    for (const auto& [text, corrected, valid] : cases) {
        EXPECT_EQ(OdbDate(text)._dtos(), corrected) << text;
        EXPECT_EQ(OdbDate().validDate(text), valid) << text;
    }
}

TEST(OdbDate, FollowsTheProcessStyle)
{
    const struct {
        DateStyle style;
        std::string_view full, brief;
    } cases[] = {
        {DateStyle::YearDayMonth, "2003-05-02", "03-05-02"},
        {DateStyle::YearMonthDay, "2003-02-05", "03-02-05"},
        {DateStyle::MonthDayYear, "02-05-2003", "02-05-03"},
        {DateStyle::DayMonthYear, "05-02-2003", "05-02-03"},
    };
    // The last style in the table is the day-first one that the other tests rely on, so the loop
    // itself restores it.
    const OdbDate date(5, 2, 2003);
    const char delimiter = setDelimiter('-');
    // With century 21 the short year 03 means 2003; the test above reads it as 1903.
    const int century = setCentury(21);
    for (const auto& [style, full, brief] : cases) {
        setDateStyle(style);
        EXPECT_EQ(date._dtos(), full);
        EXPECT_EQ(OdbDate(full), date) << full;
        EXPECT_EQ(OdbDate(brief), date) << brief;
    }
    EXPECT_EQ(setDateStyle(DateStyle{4}), -1);
    setDelimiter(delimiter);
    setCentury(century);
}

TEST(OdbDate, StoresAndPrints)
{
    const OdbDate date("05.02.2003");
    // Day, month, then the year with its low byte first: 0x07D3 is 2003. The integer below has the
    // same four bytes in little-endian order.
    EXPECT_EQ(date._getData(), "\x05\x02\xD3\x07");
    EXPECT_EQ(OdbDate(0x07D30205U), date);
    EXPECT_EQ(date.printOn(), "05 Февраля 2003"_dos);
    EXPECT_EQ(OdbDate(0, 2, 2003).printOn(), "");
    EXPECT_EQ(OdbDate(1, 99, 2003).printOn(), "");
}

TEST(OdbDate, CountsAtTheEdges)
{
    // Empty counts as the day before 01.01.0001, so adding 2 gives the second day.
    EXPECT_EQ(OdbDate::empty() + 2, OdbDate(2, 1, 1));
    // An impossible day is corrected before the step: 31 February 2003 counts as the 28th, and day
    // 0 of March as the 1st.
    EXPECT_EQ(OdbDate(31, 2, 2003) + 1, OdbDate(1, 3, 2003));
    EXPECT_EQ(OdbDate(0, 3, 2100) - 1, OdbDate(28, 2, 2100));
    // An interval that runs backwards is 0, unlike secInterval, which returns a negative count.
    EXPECT_EQ(dayInterval(OdbDate("01.03.2003"), OdbDate("28.02.2003")), 0);
    EXPECT_EQ(dayInterval(OdbDate("01.01.1900"), OdbDate("01.01.2101")), 0);
    EXPECT_EQ(OdbDate("21.12.2026").dayOfWeek(), 1);
    EXPECT_LT(OdbDate("31.12.2003"), OdbDate("01.01.2004"));
    EXPECT_GT(OdbDate(), OdbDate("01.01.2020"));
}

TEST(OdbTime, CorrectsWhatItWouldNotAccept)
{
    // Hours and minutes are limited separately, without a carry: 24:60 becomes 23:59. Blank hours
    // make the whole time empty, and that is valid.
    const TextCase cases[] = {
        {"23:59:59", "23:59:59", true},  {"24:60:00", "23:59:00", false}, {"12:34", "12:34:00", false},
        {"1 :02:03", "00:02:03", false}, {"", "  :  :  ", true},          {"  :12:13", "  :  :  ", true},
    };
    for (const auto& [text, corrected, valid] : cases) {
        EXPECT_EQ(OdbTime(text)._ttos(), corrected) << text;
        EXPECT_EQ(OdbTime().validTime(text), valid) << text;
    }
}

TEST(OdbTime, StepsAroundMidnightAndStores)
{
    EXPECT_EQ(OdbTime("23:59:59") + 1, OdbTime(0, 0, 0));
    // 10 - 71 is -61 seconds, which wraps to 61 seconds before midnight.
    EXPECT_EQ(OdbTime("00:00:10") - 71, OdbTime(23, 58, 59));
    EXPECT_EQ(secInterval(OdbTime("10:00:00"), OdbTime("09:59:30")), -30);
    EXPECT_LT(OdbTime::empty(), OdbTime(0, 0, 0));
    // Seconds, minutes and hours follow a zero byte, the reverse of the order in the text.
    EXPECT_EQ(OdbTime("01:02:03")._getData(), "\0\3\2\1"sv);
    EXPECT_EQ(OdbTime(0x01020300U), OdbTime("01:02:03"));
}

}  // namespace
}  // namespace core
