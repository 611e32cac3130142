/*
 * Writes a Component tree as the bytes that the stream reader takes, and packs a form's windowed
 * controls into one list of such streams. Writing starts at root(); from there the overloads of
 * write() call each other down the tree and append to one string. Values get a tag in front, and
 * sequences close with End.
 */
#include "formplayer/file/component_stream.h"
#include "formplayer/file/schema.h"
#include "formplayer/file/stream_tags.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace formdesk {
namespace {

constexpr std::size_t kMaxShortLength = 255;

class StreamWriter {
public:
    std::string bytes;

    // The width written is that of the type, so callers cast first: an int8_t of -5 becomes the
    // one byte 0xFB.
    template <class Integer>
    void put(Integer value)
    {
        bytes += platform::littleEndian(static_cast<std::uint64_t>(value), sizeof(Integer));
    }

    void block(std::string_view data)
    {
        put(static_cast<std::uint32_t>(data.size()));
        bytes += data;
    }

    void root(const Component& component)
    {
        bytes += kStreamSignature;
        write(component);
    }

private:
    void shortText(std::string_view text)
    {
        // The length goes into one byte, where 256 would turn into 0.
        if (text.size() > kMaxShortLength)
            throw FormError("a name is longer than 255 characters");
        put(static_cast<std::uint8_t>(text.size()));
        bytes += text;
    }

    // An empty one would read as the end of its list.
    void name(std::string_view text)
    {
        if (text.empty())
            throw FormError("a name is empty");
        shortText(text);
    }

    template <class Items>
    void writeAll(const Items& items)
    {
        for (const auto& item : items)
            write(item);
        put(Tag::End);
    }

    void write(const Component& component)
    {
        // The class name may not be empty, as its length byte would read as End; the component's
        // own name may be.
        name(component.className);
        shortText(component.name);
        writeAll(component.properties);
        writeAll(component.children);
    }

    void write(const Property& property)
    {
        name(property.name);
        write(property.value);
    }

    void write(const Value& value)
    {
        std::visit([this](const auto& data) { this->write(data); }, value.data);
    }

    void write(Nil) { put(Tag::Nil); }
    void write(bool flag) { put(flag ? Tag::True : Tag::False); }
    void write(const std::string& setMember) { name(setMember); }

    template <class Integer>
    bool writeIfFits(Tag tag, std::int64_t number)
    {
        if (!std::in_range<Integer>(number))
            return false;
        put(tag);
        put(static_cast<Integer>(number));
        return true;
    }

    void write(std::int64_t number)
    {
        // Tries the narrowest type first and stops at the first that fits: 300 fails as int8_t and
        // goes out as Int16.
        if (!writeIfFits<std::int8_t>(Tag::Int8, number) && !writeIfFits<std::int16_t>(Tag::Int16, number) &&
            !writeIfFits<std::int32_t>(Tag::Int32, number))
            writeIfFits<std::int64_t>(Tag::Int64, number);
    }

    void write(double number)
    {
        int exponent = 0;
        // The fraction lies in [0.5, 1), so the mantissa gets its top bit set. For 2.5 it is 0.625
        // with exponent 2, stored as 16384. Zero has no such fraction and is stored with exponent
        // 0.
        const double fraction = std::frexp(std::abs(number), &exponent);
        put(Tag::Float);
        put(static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits)));
        put(static_cast<std::uint16_t>((fraction == 0 ? 0 : exponent + kExponentBias) | (number < 0 ? kFloatSign : 0)));
    }

    void write(const WinText& text)
    {
        const bool isShort = text.size() <= kMaxShortLength;
        put(isShort ? Tag::ShortText : Tag::LongText);
        isShort ? shortText(text.bytes()) : block(text.bytes());
    }

    void write(const Identifier& identifier)
    {
        put(Tag::Identifier);
        // May be empty: the tag in front keeps the zero length from reading as End.
        shortText(identifier.name);
    }

    void write(const Set& set)
    {
        put(Tag::Set);
        writeAll(set.names);
    }

    void write(const Binary& binary)
    {
        put(Tag::Binary);
        block(binary.bytes);
    }

    void write(const List& list)
    {
        put(Tag::List);
        writeAll(list.values);
    }

    void write(const Properties& collectionItem)
    {
        put(Tag::List);
        writeAll(collectionItem);
    }

    void write(const Collection& collection)
    {
        put(Tag::Collection);
        writeAll(collection.items);
    }
};

}  // namespace

std::string writeComponentStream(const Component& root)
{
    StreamWriter writer;
    writer.root(root);
    return std::move(writer.bytes);
}

std::string WriteControls(const Component& form, std::uint32_t tag)
{
    // Ordered as texts: 10 comes before 2.
    std::multimap<std::string, const Component*> byTabOrder;
    for (const Component& control : form.children) {
        // A control without a TabOrder counts as 0. Equal keys keep the order of the form, since a
        // multimap inserts them at the end of their range.
        if (isWindowed(control))
            byTabOrder.emplace(std::to_string(control["TabOrder"].number()), &control);
    }

    StreamWriter writer;
    writer.put(static_cast<std::uint32_t>(byTabOrder.size()));
    for (const auto& [order, control] : byTabOrder) {
        // Each entry is the tag, the class name with a 32-bit length, and a whole stream with its
        // own signature and the control's children.
        writer.put(tag);
        writer.block(control->className);
        writer.root(*control);
    }
    return std::move(writer.bytes);
}

}  // namespace formdesk
