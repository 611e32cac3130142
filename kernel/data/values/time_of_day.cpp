/*
 * Keeps a time as three small signed numbers and converts it to and from text and a four-byte
 * stored form. Stepping goes through seconds since midnight and back to fields. A blank hour alone
 * marks the empty time, so correction and stepping test for it before they calculate.
 */
#include "kernel/data/values/time_of_day.h"

#include "kernel/data/values/fixed_digits.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;

int sinceMidnight(const OdbTime& time)
{
    return time.Hour() * kHour + time.Minute() * kMinute + time.Second();
}

}  // namespace

OdbTime::OdbTime(std::uint32_t stored) : OdbTime(empty())
{
    // The hour is in the highest byte and the lowest is not used: 0x0C223800 is stored as 00 38 22
    // 0C and read as 12:34:56.
    _setData(platform::littleEndian(stored, kStoredSize));
}

OdbTime::OdbTime(int hour, int minute, int second)
    : hour_(static_cast<std::int8_t>(hour)), minute_(static_cast<std::int8_t>(minute)),
      second_(static_cast<std::int8_t>(second))
{}

void OdbTime::_setData(std::string_view stored)
{
    *this = stored.size() < kStoredSize ? empty() : OdbTime(stored[3], stored[2], stored[1]);
}

std::string OdbTime::_getData() const
{
    return {'\0', static_cast<char>(second_), static_cast<char>(minute_), static_cast<char>(hour_)};
}

std::string OdbTime::_ttos() const
{
    const auto text = [](int field) { return detail::writeDigits(field, 2, kBlank); };
    return text(hour_) + ':' + text(minute_) + ':' + text(second_);
}

void OdbTime::getCurTime()
{
    const std::tm now = detail::localNow();
    *this = OdbTime(now.tm_hour, now.tm_min, now.tm_sec);
}

void OdbTime::assignTime(std::string_view text, bool correct)
{
    // Hour, minute and second start at 0, 3 and 6; the separators between them are not examined.
    const auto fieldAt = [text](std::size_t position) { return detail::readTwoDigits(text, position, kBlank); };
    *this = OdbTime(fieldAt(0), fieldAt(3), fieldAt(6));
    if (correct)
        correctTime();
}

void OdbTime::correctTime()
{
    // A blank hour clears the other fields too. Otherwise each field is clamped by itself:
    // 25:61:07 becomes 23:59:07, and a blank minute becomes 0.
    if (isEmpty())
        *this = empty();
    else
        *this = OdbTime(std::clamp(Hour(), 0, 23), std::clamp(Minute(), 0, 59), std::clamp(Second(), 0, 59));
}

bool OdbTime::validTime() const
{
    OdbTime corrected = *this;
    corrected.correctTime();
    // isEmpty comes first because correction would change an empty time whose minute or second is
    // not blank, and that time is still valid.
    return isEmpty() || corrected == *this;
}

bool OdbTime::validTime(std::string_view text)
{
    // Replaces the present time even when the answer is false.
    assignTime(text, false);
    return validTime();
}

OdbTime OdbTime::operator++(int)
{
    return std::exchange(*this, *this + 1);
}

OdbTime OdbTime::operator--(int)
{
    return std::exchange(*this, *this - 1);
}

OdbTime OdbTime::stepped(std::int64_t seconds) const
{
    if (isEmpty())
        return *this;
    // The inner remainder can be negative, so a day is added before the second one. From 00:00:10
    // back 20 seconds gives -10, then 86390, which is 23:59:50. The sum has 64 bits, so no `int`
    // step can overflow it.
    const int total = static_cast<int>(((sinceMidnight(*this) + seconds) % kDay + kDay) % kDay);
    return {total / kHour, total % kHour / kMinute, total % kMinute};
}

std::int32_t secInterval(const OdbTime& from, const OdbTime& to)
{
    // Does not wrap at midnight: from 23:00:00 to 01:00:00 is -79200, not 7200.
    return sinceMidnight(to) - sinceMidnight(from);
}

}  // namespace core
