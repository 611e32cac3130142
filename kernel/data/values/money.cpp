#include "kernel/data/values/money.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/string_format.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace core {
namespace {

constexpr int kDigits = Money::kIntegerDigits + Money::kFractionDigits;

/// Room for any product or shifted dividend. Like all digit strings here, most significant first.
using Scratch = std::array<std::uint8_t, 2 * kDigits>;
using Digits = std::span<std::uint8_t>;
using ConstDigits = std::span<const std::uint8_t>;

struct Settings {
    std::atomic<RoundFunction> round = MoneyRound2;
    std::mutex mutex;
    std::function<void(std::string_view)> errorHandler;
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

bool isZero(ConstDigits digits)
{
    return std::ranges::all_of(digits, [](std::uint8_t digit) { return digit == 0; });
}

bool isLess(ConstDigits left, ConstDigits right)
{
    return std::ranges::lexicographical_compare(left, right);
}

/// The digits times a power of ten, in a scratch area.
Scratch widened(ConstDigits digits, int places = 0)
{
    Scratch wide{};
    std::ranges::copy_backward(digits, wide.end() - places);
    return wide;
}

ConstDigits withoutLast(ConstDigits digits, int count)
{
    return digits.first(digits.size() - count);
}

/// Adds a multiple of the term, right-aligned. The factor may be negative as long as the sum is not.
void addMultiple(Digits sum, ConstDigits term, int factor)
{
    int carry = 0;
    for (std::size_t place = 1; place <= sum.size(); ++place) {
        std::uint8_t& digit = sum[sum.size() - place];
        const int total = digit + carry + (place <= term.size() ? term[term.size() - place] * factor : 0);
        digit = static_cast<std::uint8_t>((total % 10 + 10) % 10);
        carry = (total - digit) / 10;
    }
}

bool cutAndCarry(Digits digits, int count, bool roundUp)
{
    std::ranges::fill(digits.last(count), 0);
    for (auto digit = digits.rbegin() + count; roundUp && digit != digits.rend(); ++digit) {
        roundUp = *digit == 9;
        *digit = roundUp ? 0 : *digit + 1;
    }
    return !roundUp;
}

void applyRounding(Digits digits, int count)
{
    const RoundFunction function = settings().round;
    if (function && count > 0 && !function(digits, count))
        MoneyException(MoneyError::Overflow);
}

Scratch rounded(ConstDigits digits, int decimals)
{
    Scratch wide = widened(digits);
    applyRounding(wide, Money::kFractionDigits - std::clamp(decimals, -kDigits, Money::kFractionDigits));
    return wide;
}

std::string toText(ConstDigits digits)
{
    std::string text;
    for (const std::uint8_t digit : digits)
        text += static_cast<char>('0' + digit);
    return text;
}

std::uint8_t nibbleAt(std::string_view packed, std::size_t index)
{
    const auto byte = static_cast<std::uint8_t>(packed[index / 2]);
    return index % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

void putNibble(std::span<char> packed, std::size_t index, std::uint8_t nibble)
{
    packed[index / 2] |= static_cast<char>(index % 2 == 0 ? nibble << 4 : nibble);
}

/// A nibble that is no digit reads as 0, so that a damaged record cannot break the arithmetic.
void unpack(std::string_view packed, std::size_t firstNibble, Digits digits)
{
    for (std::size_t index = 0; index < digits.size(); ++index) {
        const std::uint8_t nibble = nibbleAt(packed, firstNibble + index);
        digits[index] = nibble <= 9 ? nibble : 0;
    }
}

void pack(ConstDigits digits, std::span<char> packed, std::size_t firstNibble)
{
    for (std::size_t index = 0; index < digits.size(); ++index)
        putNibble(packed, firstNibble + index, digits[index]);
}

}  // namespace

Money::Money(std::string_view text)
{
    int nextDecimal = kIntegerDigits;
    bool begun = false;
    bool afterPoint = false;
    const Digits integerPlaces = Digits(digits_).first(kIntegerDigits);
    for (const char c : text) {
        if (c == '-' && !begun) {
            negative_ = true;
        } else if (c == '.') {
            afterPoint = true;
        } else if (!is_digit(c)) {
            continue;
        } else if (!afterPoint) {
            overflowed_ |= integerPlaces.front() != 0;
            std::shift_left(integerPlaces.begin(), integerPlaces.end(), 1);
            integerPlaces.back() = c - '0';
        } else if (nextDecimal < kDigits) {
            digits_[nextDecimal++] = c - '0';
        }
        begun = true;
    }
    negative_ = negative_ && !zero();
}

Money& Money::operator=(const Money& other)
{
    digits_ = other.digits_;
    negative_ = other.negative_;
    return *this;
}

void Money::_setData(std::string_view stored)
{
    *this = Money();
    if (stored.size() < sizeof(MoneyBuf))
        return;
    unpack(stored, 0, Digits(digits_).first(kIntegerDigits));
    setSign(Sign{nibbleAt(stored, kIntegerDigits)});
}

std::optional<MoneyBuf> Money::_getData() const
{
    const Scratch wide = rounded(digits_, 0);
    const ConstDigits whole = withoutLast(wide, kFractionDigits);
    if (!isZero(withoutLast(whole, kIntegerDigits - 1))) {
        MoneyException(MoneyError::ConversionOverflow);
        return std::nullopt;
    }

    MoneyBuf stored{};
    pack(whole.last(kIntegerDigits), stored, 0);
    putNibble(stored, kIntegerDigits, static_cast<std::uint8_t>(isZero(whole) ? Sign::Positive : sign()));
    return stored;
}

void Money::setWideData(std::string_view stored)
{
    *this = Money();
    if (stored.size() < sizeof(WideMoneyBuf))
        return;
    setSign(Sign{nibbleAt(stored, 0)});
    unpack(stored, 1, digits_);
}

WideMoneyBuf Money::getWideData() const
{
    WideMoneyBuf stored{};
    putNibble(stored, 0, static_cast<std::uint8_t>(sign()));
    pack(digits_, stored, 1);
    return stored;
}

Money& Money::operator+=(const Money& other)
{
    const bool otherLarger = isLess(digits_, other.digits_);
    const Money& larger = otherLarger ? other : *this;
    const Money& smaller = otherLarger ? *this : other;

    Scratch sum = widened(larger.digits_);
    addMultiple(sum, smaller.digits_, negative_ == other.negative_ ? 1 : -1);
    return accept(sum, larger.negative_);
}

Money& Money::operator-=(const Money& other)
{
    return *this += -other;
}

Money& Money::operator*=(const Money& other)
{
    Scratch product{};
    for (int place = 0; place < kDigits; ++place) {
        if (const int factor = other.digits_[kDigits - 1 - place])
            addMultiple(Digits(product).first(product.size() - place), digits_, factor);
    }
    applyRounding(product, kFractionDigits);
    return accept(withoutLast(product, kFractionDigits), negative_ != other.negative_);
}

Money& Money::operator/=(const Money& other)
{
    if (other.zero())
        return overflow();

    const Scratch divisor = widened(other.digits_);
    Scratch remainder{};
    Scratch quotient = widened(digits_, kFractionDigits);
    // Each digit of the dividend is brought down, and a digit of the quotient takes its place.
    for (std::uint8_t& digit : quotient) {
        std::shift_left(remainder.begin(), remainder.end(), 1);
        remainder.back() = std::exchange(digit, 0);
        for (; !isLess(remainder, divisor); ++digit)
            addMultiple(remainder, divisor, -1);
    }
    return accept(quotient, negative_ != other.negative_);
}

Money& Money::operator>>=(int places)
{
    return shiftLeft(-std::int64_t{places});
}

Money& Money::operator<<=(int places)
{
    return shiftLeft(places);
}

Money& Money::shiftLeft(std::int64_t places)
{
    if (places >= 0)
        return accept(widened(digits_, static_cast<int>(std::min<std::int64_t>(places, kDigits))), negative_);
    if (-places > kDigits)
        return accept(Scratch{}, false);

    const int dropped = static_cast<int>(-places);
    Scratch wide = widened(digits_);
    applyRounding(wide, dropped);
    return accept(withoutLast(wide, dropped), negative_);
}

/// Takes the result of an operation, which has at least an amount's digits and exactly its decimals.
Money& Money::accept(ConstDigits magnitude, bool negative)
{
    if (!isZero(withoutLast(magnitude, kDigits)))
        return overflow();
    std::ranges::copy(magnitude.last(kDigits), digits_.begin());
    negative_ = negative && !zero();
    overflowed_ = false;
    return *this;
}

Money& Money::overflow()
{
    overflowed_ = true;
    MoneyException(MoneyError::Overflow);
    return *this;
}

Money operator-(const Money& amount)
{
    Money opposite = amount;
    opposite.negative_ = !amount.negative_;
    return opposite;
}

Money operator+(const Money& left, const Money& right)
{
    return Money(left) += right;
}

Money operator-(const Money& left, const Money& right)
{
    return Money(left) -= right;
}

Money operator*(const Money& left, const Money& right)
{
    return Money(left) *= right;
}

Money operator/(const Money& left, const Money& right)
{
    return Money(left) /= right;
}

Money operator>>(const Money& amount, int places)
{
    return Money(amount) >>= places;
}

Money operator<<(const Money& amount, int places)
{
    return Money(amount) <<= places;
}

Money round(const Money& amount, int decimals)
{
    return Money(amount).accept(rounded(amount.digits_, decimals), amount.negative_);
}

std::strong_ordering operator<=>(const Money& left, const Money& right)
{
    const bool leftBelowZero = left.negative_ && !left.zero();
    const bool rightBelowZero = right.negative_ && !right.zero();
    if (leftBelowZero != rightBelowZero)
        return rightBelowZero <=> leftBelowZero;
    return leftBelowZero ? right.digits_ <=> left.digits_ : left.digits_ <=> right.digits_;
}

bool Money::zero() const
{
    return isZero(digits_);
}

std::string Money::_mtosp(int decimals) const
{
    const Scratch wide = decimals < 0 ? widened(digits_) : rounded(digits_, decimals);

    std::string whole = toText(withoutLast(wide, kFractionDigits));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));

    std::string fraction = toText(ConstDigits(wide).last(kFractionDigits));
    fraction.resize(decimals < 0 ? fraction.find_last_not_of('0') + 1 : decimals, '0');

    return (negative_ ? "-" : "") + whole + (fraction.empty() ? "" : ".") + fraction;
}

std::string Money::_mtos(int width, std::string_view picture) const
{
    return sformat(_mtos(), picture.empty() ? kMoneyPicture : picture, width);
}

bool MoneyTruncate(Digits digits, int count)
{
    return cutAndCarry(digits, count, false);
}

bool MoneyRound(Digits digits, int count)
{
    bool carry = false;
    for (auto digit = digits.rbegin(); digit != digits.rbegin() + count; ++digit)
        carry = *digit + carry >= 5;
    return cutAndCarry(digits, count, carry);
}

bool MoneyRound2(Digits digits, int count)
{
    return cutAndCarry(digits, count, count > 0 && digits.last(count).front() >= 5);
}

void setRound(RoundFunction function)
{
    settings().round = function;
}

void setMoneyException(std::function<void(std::string_view)> handler)
{
    const std::lock_guard lock(settings().mutex);
    settings().errorHandler = std::move(handler);
}

void MoneyException(MoneyError error)
{
    std::string message = "Money run-time error: ";
    message += error == MoneyError::Overflow             ? "Overflow"
               : error == MoneyError::ConversionOverflow ? "Conversion overflow"
                                                         : "Unknown";

    std::unique_lock lock(settings().mutex);
    const auto handler = settings().errorHandler;
    lock.unlock();
    if (handler)
        handler(message);
    else
        std::puts(message.c_str());
}

}  // namespace core
