#include "kernel/data/values/date.h"

#include "kernel/data/values/fixed_digits.h"
#include "platform/os/byte_order.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <utility>

namespace core {
namespace {

using detail::kMalformedDigits;
using detail::readTwoDigits;
using detail::writeDigits;

constexpr int kMonths = 12;
constexpr int kLongestInterval = 200;  // years
constexpr std::size_t kShortFormLength = 8;
constexpr int kMonday = 1;
constexpr int kFriday = 5;

constexpr std::string_view kGenitiveMonths[] = {
    "Января"_dos,  "Февраля"_dos,  "Марта"_dos,   "Апреля"_dos, "Мая"_dos,     "Июня"_dos,     "Июля"_dos,
    "Августа"_dos, "Сентября"_dos, "Октября"_dos, "Ноября"_dos, "Декабря"_dos, "Пыхтября"_dos,
};

struct Settings {
    std::atomic<DateStyle> style = DateStyle::DayMonthYear;
    std::atomic<char> delimiter = '.';
    std::atomic<int> century = 20;
};
constinit Settings settings;

enum class Field { Day, Month, Year };

std::array<Field, 3> fieldOrder()
{
    using enum Field;
    switch (getDateStyle()) {
    case DateStyle::YearDayMonth:
        return {Year, Day, Month};
    case DateStyle::YearMonthDay:
        return {Year, Month, Day};
    case DateStyle::MonthDayYear:
        return {Month, Day, Year};
    default:
        return {Day, Month, Year};
    }
}

int readYear(std::string_view text, std::size_t position, bool shortForm)
{
    constexpr int kBlank = -1;
    if (shortForm) {
        const int year = readTwoDigits(text, position, kBlank);
        if (year == kBlank)
            return 0;
        return year == kMalformedDigits ? year : (settings.century - 1) * 100 + year;
    }
    const int high = readTwoDigits(text, position, 0);
    const int low = readTwoDigits(text, position + 2, 0);
    return high == kMalformedDigits || low == kMalformedDigits ? kMalformedDigits : high * 100 + low;
}

bool isMonth(int month)
{
    return month >= 1 && month <= kMonths;
}

int monthLength(int month, int year)
{
    const auto last = std::chrono::year(year) / month / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

/// A day beyond the month's end runs on into the next month.
std::chrono::sys_days dayNumber(const OdbDate& date)
{
    const auto firstOfMonth = std::chrono::year(date.year()) / std::clamp(date.month(), 1, kMonths) / 1;
    return std::chrono::sys_days(firstOfMonth) + std::chrono::days(date.day() - 1);
}

}  // namespace

int setDateStyle(DateStyle style)
{
    if (style < DateStyle::YearDayMonth || style > DateStyle::DayMonthYear)
        return -1;
    return static_cast<int>(settings.style.exchange(style));
}

DateStyle getDateStyle()
{
    return settings.style;
}

char setDelimiter(char delimiter)
{
    return settings.delimiter.exchange(delimiter);
}

int setCentury(int century)
{
    return settings.century.exchange(century);
}

OdbDate::OdbDate(std::uint32_t stored) : OdbDate(empty())
{
    _setData(platform::littleEndian(stored, kStoredSize));
}

OdbDate::OdbDate(int day, int month, int year)
    : year_(static_cast<std::int16_t>(year)), month_(static_cast<std::int8_t>(month)),
      day_(static_cast<std::int8_t>(day))
{}

void OdbDate::_setData(std::string_view stored)
{
    if (stored.size() < kStoredSize)
        *this = empty();
    else
        *this = OdbDate(stored[0], stored[1], static_cast<std::int16_t>(platform::getLittleEndianWord(stored, 2)));
}

std::string OdbDate::_getData() const
{
    return std::string{static_cast<char>(day_), static_cast<char>(month_)} +
           platform::littleEndian(static_cast<std::uint16_t>(year_), 2);
}

std::string OdbDate::_dtos() const
{
    std::string text;
    for (const Field field : fieldOrder()) {
        if (!text.empty())
            text += settings.delimiter;
        text +=
            field == Field::Year ? writeDigits(year_, 4, 0) : writeDigits(field == Field::Day ? day_ : month_, 2, 0);
    }
    return text;
}

std::string OdbDate::printOn() const
{
    if (day_ == 0 || year_ == 0 || month_ < 1 || month_ > std::ssize(kGenitiveMonths))
        return {};
    return formatText("%02d %s %04d", day(), kGenitiveMonths[month_ - 1], year());
}

void OdbDate::getCurDate()
{
    const std::tm now = detail::localNow();
    *this = OdbDate(now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
}

bool OdbDate::assignDate(std::string_view text, bool correct)
{
    const bool shortForm = text.size() == kShortFormLength;
    std::size_t position = 0;
    for (const Field field : fieldOrder()) {
        if (field == Field::Year)
            year_ = static_cast<std::int16_t>(readYear(text, position, shortForm));
        else
            (field == Field::Day ? day_ : month_) = static_cast<std::int8_t>(readTwoDigits(text, position, 0));
        position += field == Field::Year && !shortForm ? 5 : 3;
    }

    if (correct) {
        year_ = std::max<std::int16_t>(year_, 0);
        correctDate();
    }
    return day_ >= 0 && month_ >= 0 && year_ >= 0;
}

void OdbDate::correctDate()
{
    if (isEmpty())
        return;
    const int validMonth = std::clamp(month(), 1, kMonths);
    *this = OdbDate(std::clamp(day(), 1, monthLength(validMonth, year_)), validMonth, year_);
}

bool OdbDate::validDate() const
{
    return isEmpty() || (isMonth(month_) && day_ >= 1 && day_ <= monthLength(month_, year_));
}

int OdbDate::dayOfWeek() const
{
    if (day_ == 0 || month_ == 0 || year_ == 0)
        return kMonday;
    if (month_ > kMonths)
        return kFriday;
    return static_cast<int>(std::chrono::weekday(dayNumber(*this)).c_encoding());
}

void OdbDate::inc()
{
    if (isMonth(month_) && day_ < monthLength(month_, year_))
        ++day_;
    else if (isMonth(month_) && month_ < kMonths)
        *this = OdbDate(1, month_ + 1, year_);
    else
        *this = OdbDate(1, 1, year_ + 1);
}

void OdbDate::dec()
{
    if (day_ > 1)
        --day_;
    else if (isMonth(month_ - 1))
        *this = OdbDate(monthLength(month_ - 1, year_), month_ - 1, year_);
    else
        *this = OdbDate(monthLength(kMonths, year_), kMonths, year_ - 1);
}

OdbDate OdbDate::operator++(int)
{
    return std::exchange(*this, *this + 1);
}

OdbDate OdbDate::operator--(int)
{
    return std::exchange(*this, *this - 1);
}

OdbDate OdbDate::stepped(std::int64_t days) const
{
    // Single steps bring an empty or impossible date onto the calendar; from there it is arithmetic.
    OdbDate date = *this;
    const auto offCalendar = [&] { return date.isEmpty() || !date.validDate(); };
    for (; days > 0 && offCalendar(); --days)
        date.inc();
    for (; days < 0 && offCalendar(); ++days)
        date.dec();
    if (days == 0)
        return date;

    const std::chrono::year_month_day result(dayNumber(date) + std::chrono::days(days));
    return OdbDate(static_cast<unsigned>(result.day()), static_cast<unsigned>(result.month()),
                   static_cast<int>(result.year()));
}

std::int32_t dayInterval(const OdbDate& from, const OdbDate& to)
{
    if (to <= from || to.year() - from.year() > kLongestInterval)
        return 0;
    return static_cast<std::int32_t>((dayNumber(to) - dayNumber(from)).count());
}

}  // namespace core
