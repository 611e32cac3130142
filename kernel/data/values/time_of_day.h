#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

/// A time of day, or the empty time, which sorts before all others. Its text is "hh:mm:ss", read by fixed positions.
class OdbTime {
public:
    static constexpr int kStoredSize = 4;

    /// Now.
    OdbTime() { getCurTime(); }

    /// Brings the fields into range: "12:34" is 12:34:00. A blank hour gives the empty time.
    explicit OdbTime(std::string_view text) { assignTime(text, true); }

    /// From the stored form, read as a little-endian number.
    explicit OdbTime(std::uint32_t stored);

    /// Takes the fields as they are.
    OdbTime(int hour, int minute, int second);

    [[nodiscard]] static OdbTime empty() { return {kBlank, kBlank, kBlank}; }

    OdbTime& operator=(std::string_view text) { return *this = OdbTime(text); }

    [[nodiscard]] int Hour() const { return hour_; }
    [[nodiscard]] int Minute() const { return minute_; }
    [[nodiscard]] int Second() const { return second_; }
    [[nodiscard]] bool isEmpty() const { return hour_ == kBlank; }

    /// Reads the stored form; anything shorter gives the empty time.
    void _setData(std::string_view stored);
    [[nodiscard]] std::string _getData() const;

    [[nodiscard]] std::string _ttos() const;

    void getCurTime();
    void assignTime(std::string_view text, bool correct);
    void correctTime();

    /// The empty time is valid.
    [[nodiscard]] bool validTime() const;

    /// Reads the text into this time, uncorrected, and checks it.
    [[nodiscard]] bool validTime(std::string_view text);

    // Steps are seconds and wrap at midnight. The empty time stays empty.

    void inc() { ++*this; }
    void dec() { --*this; }
    OdbTime& operator++() { return *this = *this + 1; }
    OdbTime& operator--() { return *this = *this - 1; }
    OdbTime operator++(int);
    OdbTime operator--(int);
    [[nodiscard]] OdbTime operator+(int seconds) const { return stepped(seconds); }
    [[nodiscard]] OdbTime operator-(int seconds) const { return stepped(-std::int64_t{seconds}); }

    [[nodiscard]] bool isLessThan(const OdbTime& other) const { return *this < other; }
    [[nodiscard]] bool isEqual(const OdbTime& other) const { return *this == other; }
    friend std::strong_ordering operator<=>(const OdbTime&, const OdbTime&) = default;

private:
    static constexpr int kBlank = -1;

    [[nodiscard]] OdbTime stepped(std::int64_t seconds) const;

    // In the order of comparison.
    std::int8_t hour_ = kBlank;
    std::int8_t minute_ = kBlank;
    std::int8_t second_ = kBlank;
};

/// Negative when `to` is the earlier time.
[[nodiscard]] std::int32_t secInterval(const OdbTime& from, const OdbTime& to);

}  // namespace core
