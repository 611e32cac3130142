/*
 * Turns the bytes of one component stream into a Component tree. Each read consumes bytes from the
 * front of the caller's view, so the order of calls must follow the order of the bytes. A
 * component is its class name, its name, its properties and its children; the last two each run up
 * to an End byte. Cut, unknown or too deeply nested input throws FormError.
 */
#include "formplayer/file/component_stream.h"
#include "formplayer/file/stream_tags.h"
#include "platform/os/byte_order.h"

#include <cmath>

namespace formdesk {
namespace {

constexpr unsigned kPrefixMark = 0xF0;
constexpr unsigned kPrefixHasPosition = 0x02;

class StreamReader {
public:
    explicit StreamReader(std::string_view& bytes) : rest_(bytes) {}

    Component root()
    {
        if (take(kStreamSignature.size()) != kStreamSignature)
            throw FormError("not a form: the signature is wrong");
        return component(0);
    }

private:
    // Checks the length before cutting, so a false length in the form throws instead of reading
    // past the end.
    std::string_view take(std::size_t count)
    {
        if (count > rest_.size())
            throw FormError("the form is cut short");
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    template <class Integer>
    Integer integer()
    {
        // The cast restores the sign: the byte 0xFB is 251, and as an int8_t it is -5.
        return static_cast<Integer>(platform::getLittleEndian64(take(sizeof(Integer)), 0, sizeof(Integer)));
    }

    // Gives false at the end of the input too; the read that follows then throws, so a loop
    // waiting for End stops on a cut stream.
    bool skip(Tag tag)
    {
        if (!rest_.starts_with(static_cast<char>(tag)))
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string name() { return std::string(take(integer<std::uint8_t>())); }
    std::string_view block() { return take(integer<std::uint32_t>()); }

    static void checkDepth(int depth)
    {
        if (depth > kMaxNesting)
            throw FormError("the form nests too deeply");
    }

    void skipInteger(int depth)
    {
        if (!value(depth).as<std::int64_t>())
            throw FormError("an integer is missing");
    }

    Component component(int depth)
    {
        checkDepth(depth);
        // A byte of 0xF0 or more is a prefix, not the length of the class name. The position that
        // may follow it is read and dropped.
        if (!rest_.empty() && static_cast<unsigned char>(rest_.front()) >= kPrefixMark) {
            if (integer<std::uint8_t>() & kPrefixHasPosition)
                skipInteger(0);
        }
        // Braces evaluate from left to right, which keeps the reads in stream order.
        Component result{name(), name(), properties(0)};
        while (!skip(Tag::End))
            result.children.push_back(component(depth + 1));
        return result;
    }

    Properties properties(int depth)
    {
        Properties result;
        while (!skip(Tag::End))
            result.push_back({name(), value(depth)});
        return result;
    }

    Value value(int depth)
    {
        checkDepth(depth);
        switch (const auto tag = integer<Tag>(); tag) {
        case Tag::List:
            return {list(depth + 1)};
        case Tag::Int8:
            return {std::int64_t{integer<std::int8_t>()}};
        case Tag::Int16:
            return {std::int64_t{integer<std::int16_t>()}};
        case Tag::Int32:
            return {std::int64_t{integer<std::int32_t>()}};
        case Tag::Int64:
            return {integer<std::int64_t>()};
        case Tag::Float:
            return {real()};
        case Tag::ShortText:
            return {WinText::fromBytes(name())};
        case Tag::LongText:
            return {WinText::fromBytes(block())};
        case Tag::Utf8:
            return {platform::winFromUtf8(block())};
        case Tag::Utf16:
            return {wideText()};
        case Tag::Identifier:
            return {Identifier{name()}};
        case Tag::False:
        case Tag::True:
            return {tag == Tag::True};
        case Tag::Binary:
            return {Binary{std::string(block())}};
        case Tag::Set:
            return {set()};
        case Tag::Nil:
            return {};
        case Tag::Collection:
            return {collection(depth + 1)};
        default:
            throw FormError("unknown value type " + std::to_string(static_cast<int>(tag)));
        }
    }

    double real()
    {
        const auto mantissa = static_cast<double>(integer<std::uint64_t>());
        const unsigned high = integer<std::uint16_t>();
        // Example: mantissa 0xA000000000000000 and high 0xC000 give the power 16384 - 16382 - 64 =
        // -62, so the size is 2.5 and, with the sign bit, the result -2.5.
        const double size = std::ldexp(mantissa, static_cast<int>(high & ~kFloatSign) - kExponentBias - kMantissaBits);
        // The stored exponent has a wider range than that of a double, so a well-formed number can
        // still overflow to infinity.
        if (!std::isfinite(size))
            throw FormError("a number is too large");
        return high & kFloatSign ? -size : size;
    }

    WinText wideText()
    {
        std::string bytes;
        // Counts 16-bit units, not bytes. A unit for which the conversion gives no character
        // becomes a question mark.
        for (auto count = integer<std::uint32_t>(); count > 0; --count)
            bytes += platform::fromUnicode(integer<char16_t>(), platform::CodePage::Windows1251).value_or('?');
        return WinText::fromBytes(bytes);
    }

    Set set()
    {
        Set result;
        while (!skip(Tag::End))
            result.names.push_back(name());
        return result;
    }

    List list(int depth)
    {
        List result;
        while (!skip(Tag::End))
            result.values.push_back(value(depth));
        return result;
    }

    Collection collection(int depth)
    {
        Collection result;
        while (!skip(Tag::End)) {
            // An item may start with an integer, which is dropped: the bytes 2 0 1 and a plain 1
            // both open an item.
            if (!skip(Tag::List)) {
                skipInteger(depth);
                if (!skip(Tag::List))
                    throw FormError("a collection item has no properties");
            }
            result.items.push_back(properties(depth));
        }
        return result;
    }

    // Refers to the caller's view, so what follows the stream is left there for the next read.
    std::string_view& rest_;
};

}  // namespace

Component readComponentStream(std::string_view& bytes)
{
    return StreamReader(bytes).root();
}

}  // namespace formdesk
