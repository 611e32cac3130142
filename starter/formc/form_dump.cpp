/*
 * Turns a compiled form back into source text. A reader takes one component tree after another off
 * the bytes, and the printer walks each tree with one overload of print for each kind of data, all
 * adding to a single string and sharing one indentation depth. What it prints follows the grammar
 * of the compiler, so changes to either must be matched in the other.
 */
#include "formplayer/file/component_stream.h"
#include "formplayer/file/stream_tags.h"
#include "platform/os/byte_order.h"
#include "platform/os/format_text.h"
#include "starter/formc/form_compiler.h"

namespace formc {
namespace {

using namespace formdesk;

/// Collects cp1251 bytes.
class Printer {
public:
    std::string text;

    void print(const Component& component)
    {
        text += "object " + (component.name.empty() ? "" : component.name + ": ") + component.className;
        // Properties come first, since the compiler takes none after a child object.
        printIndented(component.properties);
        printIndented(component.children);
        newLine();
        text += "end";
    }

private:
    void newLine() { text += '\n' + std::string(2 * depth_, ' '); }

    // The item's type selects the overload of print. An empty sequence adds no line, so an empty
    // list stays "()".
    template <class Items>
    void printIndented(const Items& items)
    {
        ++depth_;
        for (const auto& item : items) {
            newLine();
            print(item);
        }
        --depth_;
    }

    void print(const Property& property)
    {
        text += property.name + " = ";
        print(property.value);
    }

    void print(const Value& value)
    {
        std::visit([this](const auto& data) { this->print(data); }, value.data);
    }

    void print(Nil) { text += "nil"; }
    void print(bool flag) { text += flag ? "True" : "False"; }
    void print(std::int64_t number) { text += std::to_string(number); }
    // 17 significant digits bring the same double back, and "#" keeps the point even for whole
    // numbers: 2 is printed as 2.0000000000000000, which would otherwise compile to an integer.
    void print(double number) { text += formatText("%#.17g", number); }
    void print(const Identifier& identifier) { text += identifier.name; }

    void print(const WinText& value)
    {
        bool quoting = false;
        for (const char byte : value.bytes()) {
            const bool printable = static_cast<unsigned char>(byte) >= ' ';
            // A quote is due at each change between printable and control bytes: a, 13, 10, b
            // comes out as 'a'#13#10'b'.
            if (std::exchange(quoting, printable) != printable)
                text += '\'';
            text += printable ? std::string(byte == '\'' ? 2 : 1, byte) : '#' + std::to_string(byte);
        }
        // Empty text needs its own pair of quotes, as the loop prints nothing; text ending in a
        // control byte has no quote left open.
        text += value.empty() ? "''" : quoting ? "'" : "";
    }

    void print(const Set& set)
    {
        text += '[';
        for (const std::string& name : set.names)
            text += (text.ends_with('[') ? "" : ", ") + name;
        text += ']';
    }

    void print(const Binary& binary) { text += '{' + platform::hexText(binary.bytes, platform::HexCase::Upper) + '}'; }

    void print(const List& list)
    {
        text += '(';
        printIndented(list.values);
        text += ')';
    }

    void print(const Properties& collectionItem)
    {
        text += "item";
        printIndented(collectionItem);
        newLine();
        text += "end";
    }

    void print(const Collection& collection)
    {
        text += '<';
        printIndented(collection.items);
        text += '>';
    }

    std::size_t depth_ = 0;
};

}  // namespace

std::string dumpForm(std::string_view bytes)
{
    Printer printer;
    // Each read moves bytes past the form it took. A file holds at least one form, and another
    // follows as long as the signature does.
    do {
        printer.print(readComponentStream(bytes));
        printer.text += '\n';
    } while (bytes.starts_with(kStreamSignature));
    return platform::toUtf8(WinText::fromBytes(printer.text));
}

}  // namespace formc
