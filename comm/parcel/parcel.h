#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace parcel {

/// Every length on the wire is two bytes, the high one first.
inline constexpr std::size_t kLengthSize = 2;

/// Ends a dialogue: the line, the peer or the disk has failed. The text is for the log.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Lines of the form name=value.
class Header {
public:
    Header() = default;
    explicit Header(std::string text) : text_(std::move(text)) {}

    /// Line ends in the value become blanks, so that it cannot pass for further items.
    Header& add(std::string_view name, std::string_view value);
    Header& add(std::string_view name, std::int64_t value) { return add(name, std::to_string(value)); }

    /// The value of the first item of that name.
    [[nodiscard]] std::optional<std::string> find(std::string_view name) const;

    /// Empty when absent.
    [[nodiscard]] std::string value(std::string_view name) const { return find(name).value_or(""); }

    /// Nothing unless the item is there and holds a decimal number that is not negative.
    [[nodiscard]] std::optional<std::int64_t> number(std::string_view name) const;

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct Parcel {
    Parcel(std::string_view event, Header header = {}, std::string data = {})
        : event(event), header(std::move(header)), data(std::move(data))
    {}

    std::string event;
    Header header;
    std::string data;
};

// Both throw Failure: when the parcel is more than a bank can take, and when a part runs past the end.
[[nodiscard]] std::string toPayload(const Parcel& parcel);
[[nodiscard]] Parcel fromPayload(std::string_view payload);

}  // namespace parcel
