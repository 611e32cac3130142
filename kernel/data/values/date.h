#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

enum class DateStyle : std::int16_t { YearDayMonth = 0, YearMonthDay = 1, MonthDayYear = 2, DayMonthYear = 3 };

// The text form of dates, for the whole process: DD.MM.YYYY unless changed. Each setter returns the previous value.

/// An unknown style changes nothing and returns -1.
int setDateStyle(DateStyle style);
[[nodiscard]] DateStyle getDateStyle();
char setDelimiter(char delimiter);

/// The century of two-digit years. It starts as 20, so that 03 is 1903.
int setCentury(int century);

/// A calendar date, or the empty date, which sorts before all others.
/// Text is read by fixed positions: "01.02.2003" or "01.02.03", but not "1.2.2003".
class OdbDate {
public:
    static constexpr int kStoredSize = 4;

    /// Today.
    OdbDate() { getCurDate(); }

    /// Brings the fields into range: 31.02.2004 is 29.02.2004. Blank text gives the empty date.
    explicit OdbDate(std::string_view text) { assignDate(text, true); }

    /// From the stored form, read as a little-endian number.
    explicit OdbDate(std::uint32_t stored);

    /// Takes the fields as they are.
    OdbDate(int day, int month, int year);

    [[nodiscard]] static OdbDate empty() { return {0, 0, 0}; }

    OdbDate& operator=(std::string_view text) { return *this = OdbDate(text); }

    [[nodiscard]] int day() const { return day_; }
    [[nodiscard]] int month() const { return month_; }
    [[nodiscard]] int year() const { return year_; }
    [[nodiscard]] bool isEmpty() const { return *this == empty(); }

    /// Reads the stored form; anything shorter gives the empty date.
    void _setData(std::string_view stored);
    [[nodiscard]] std::string _getData() const;

    /// The text in the current style. Zero fields are blanks.
    [[nodiscard]] std::string _dtos() const;

    /// "05 Февраля 2003"; empty when a field is zero.
    [[nodiscard]] std::string printOn() const;

    void getCurDate();

    /// False when a field is malformed and no correction was asked for.
    bool assignDate(std::string_view text, bool correct);
    void correctDate();

    /// The empty date is valid.
    [[nodiscard]] bool validDate() const;

    /// Reads the text into this date, uncorrected, and checks it.
    [[nodiscard]] bool validDate(std::string_view text) { return assignDate(text, false) && validDate(); }

    /// 0 is Sunday.
    [[nodiscard]] int dayOfWeek() const;

    void inc();
    void dec();
    OdbDate& operator++() { return *this = *this + 1; }
    OdbDate& operator--() { return *this = *this - 1; }
    OdbDate operator++(int);
    OdbDate operator--(int);
    [[nodiscard]] OdbDate operator+(int days) const { return stepped(days); }
    [[nodiscard]] OdbDate operator-(int days) const { return stepped(-std::int64_t{days}); }

    [[nodiscard]] bool isLessThan(const OdbDate& other) const { return *this < other; }
    [[nodiscard]] bool isEqual(const OdbDate& other) const { return *this == other; }
    friend std::strong_ordering operator<=>(const OdbDate&, const OdbDate&) = default;

private:
    [[nodiscard]] OdbDate stepped(std::int64_t days) const;

    // In the order of comparison.
    std::int16_t year_ = 0;
    std::int8_t month_ = 0;
    std::int8_t day_ = 0;
};

/// The days from one date to a later one; 0 when it is not later, or more than 200 years on.
[[nodiscard]] std::int32_t dayInterval(const OdbDate& from, const OdbDate& to);

}  // namespace core
