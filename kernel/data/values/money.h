#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

/// Shows an amount of kopecks as 12,345=67.
inline constexpr std::string_view kMoneyPicture = "~m=2";

/// The stored form of a whole amount: 19 packed digits and a sign.
using MoneyBuf = std::array<char, 10>;

/// The stored form of an amount with its decimals: a sign and 39 packed digits.
using WideMoneyBuf = std::array<char, 20>;

/// An exact decimal of 19 integer and 20 fraction digits. Documents count in it in kopecks.
/// An operation that overflows reports it (see setMoneyException), sets the flag and leaves the amount as it was.
class Money {
public:
    static constexpr int kIntegerDigits = 19;
    static constexpr int kFractionDigits = 20;
    static constexpr int kAllDecimals = -1;

    Money() = default;

    template <std::integral Integer>
    Money(Integer value) : Money(std::to_string(value))
    {}

    /// Reads digits, a leading '-' and the point, and skips all else: "123=45" is 12345.
    explicit Money(std::string_view text);

    /// Only the value is copied: the overflow flag tells of the last operation on this very object.
    Money(const Money& other) : digits_(other.digits_), negative_(other.negative_) {}
    Money& operator=(const Money& other);

    /// Reads a MoneyBuf; anything shorter gives zero.
    void _setData(std::string_view stored);

    /// Rounds to a whole number. Nothing, and a report, when that has more than 18 digits.
    [[nodiscard]] std::optional<MoneyBuf> _getData() const;

    /// Reads a WideMoneyBuf; anything shorter gives zero.
    void setWideData(std::string_view stored);
    [[nodiscard]] WideMoneyBuf getWideData() const;

    Money& operator+=(const Money& other);
    Money& operator-=(const Money& other);
    Money& operator*=(const Money& other);

    /// The quotient is cut after the last decimal, never rounded.
    Money& operator/=(const Money& other);

    /// Divides or multiplies by a power of ten.
    Money& operator>>=(int places);
    Money& operator<<=(int places);

    // These work on copies, so only the error handler learns of an overflow.
    friend Money operator-(const Money& amount);
    friend Money operator+(const Money& left, const Money& right);
    friend Money operator-(const Money& left, const Money& right);
    friend Money operator*(const Money& left, const Money& right);
    friend Money operator/(const Money& left, const Money& right);
    friend Money operator>>(const Money& amount, int places);
    friend Money operator<<(const Money& amount, int places);
    friend Money round(const Money& amount, int decimals);

    /// All zeros are equal, whatever their signs.
    friend std::strong_ordering operator<=>(const Money& left, const Money& right);
    friend bool operator==(const Money& left, const Money& right) { return std::is_eq(left <=> right); }

    [[nodiscard]] bool zero() const;
    [[nodiscard]] bool isPositive() const { return !negative_; }
    [[nodiscard]] bool isNegative() const { return negative_; }
    [[nodiscard]] bool overflowed() const { return overflowed_; }

    /// The sign as stored forms write it.
    enum class Sign : std::uint8_t { Positive = 0xC, Negative = 0xD };
    [[nodiscard]] Sign sign() const { return negative_ ? Sign::Negative : Sign::Positive; }
    void setSign(Sign sign) { negative_ = sign == Sign::Negative; }

    /// Plain text, rounded to that many decimals or with all the significant ones.
    [[nodiscard]] std::string _mtosp(int decimals = kAllDecimals) const;

    /// Plain text, rounded to a whole number.
    [[nodiscard]] std::string _mtos() const { return _mtosp(0); }

    /// The whole number, formatted by a value picture. A width of 0 neither pads nor cuts.
    [[nodiscard]] std::string _mtos(int width, std::string_view picture = kMoneyPicture) const;

private:
    Money& shiftLeft(std::int64_t places);
    Money& accept(std::span<const std::uint8_t> magnitude, bool negative);
    Money& overflow();

    std::array<std::uint8_t, kIntegerDigits + kFractionDigits> digits_{};  // most significant first
    bool negative_ = false;
    bool overflowed_ = false;
};

/// A copy with that many decimals left by the rounding function.
[[nodiscard]] Money round(const Money& amount, int decimals);

/// Clears the last `count` digits (one a byte, most significant first) and rounds what is left.
/// False when a carry leaves the first digit.
using RoundFunction = bool (*)(std::span<std::uint8_t> digits, int count);

bool MoneyTruncate(std::span<std::uint8_t> digits, int count);

/// Half up, digit by digit from the last: 2.4449 becomes 2.45.
bool MoneyRound(std::span<std::uint8_t> digits, int count);

/// Half up: 2.4449 becomes 2.44. The default.
bool MoneyRound2(std::span<std::uint8_t> digits, int count);

/// Null turns rounding off for the whole process.
void setRound(RoundFunction function);

enum class MoneyError { Overflow = 0, ConversionOverflow = 1 };

/// Without a handler, errors are printed to the standard output.
void setMoneyException(std::function<void(std::string_view message)> handler);
void MoneyException(MoneyError error);

}  // namespace core
