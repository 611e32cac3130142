#include "comm/parcel/parcel.h"

#include "platform/os/byte_order.h"

#include <algorithm>
#include <charconv>

namespace parcel {
namespace {

constexpr std::size_t kLongestPayload = 32000;

std::string_view takePart(std::string_view& rest)
{
    const std::size_t length = platform::getBigEndian(rest, 0, kLengthSize);
    if (rest.size() < kLengthSize || rest.size() - kLengthSize < length)
        throw Failure("recv BAD FORMAT part");
    const std::string_view part = rest.substr(kLengthSize, length);
    rest.remove_prefix(kLengthSize + part.size());
    return part;
}

}  // namespace

Header& Header::add(std::string_view name, std::string_view value)
{
    if (!text_.empty())
        text_ += '\n';
    text_.append(name) += '=';
    std::ranges::replace_copy_if(
        value, std::back_inserter(text_), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return *this;
}

std::optional<std::string> Header::find(std::string_view name) const
{
    for (std::string_view rest = text_; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.starts_with(name) && line.substr(name.size()).starts_with('='))
            return std::string(line.substr(name.size() + 1));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    return std::nullopt;
}

std::optional<std::int64_t> Header::number(std::string_view name) const
{
    const std::string digits = value(name);
    std::int64_t number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc() || number < 0)
        return std::nullopt;
    return number;
}

std::string toPayload(const Parcel& parcel)
{
    std::string payload;
    for (const std::string* part : {&parcel.event, &parcel.header.text(), &parcel.data})
        payload.append(platform::bigEndian(static_cast<std::uint32_t>(part->size()), kLengthSize)).append(*part);
    if (payload.size() > kLongestPayload)
        throw Failure("send err size > 32000 " + std::to_string(payload.size()));
    return payload;
}

Parcel fromPayload(std::string_view payload)
{
    const std::string_view event = takePart(payload);
    const std::string_view header = takePart(payload);
    return {event, Header(std::string(header)), std::string(takePart(payload))};
}

}  // namespace parcel
