/*
 * Compiles the text of a form into its binary stream by recursive descent, without a separate
 * token stage. The parser keeps a view of the text still to be read, and its methods take what
 * they recognise off the front, so the order of calls is the grammar. Each form is built as a
 * component tree, checked as a whole and only then written as bytes, followed by the child forms
 * it announces. A mistake ends the work with a FormError, so no partial result gets out.
 */
#include "starter/formc/form_compiler.h"

#include "formplayer/file/component_stream.h"
#include "formplayer/file/form_file.h"
#include "formplayer/file/schema.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace formc {
namespace {

using namespace formdesk;

// The range test comes first, so bytes of UTF-8 sequences never count as letters whatever the
// locale says. The dot makes "Font.Style" one word.
bool isWordCharacter(unsigned char character)
{
    return character < 0x80 && (std::isalnum(character) || character == '_' || character == '.');
}

// Keeps rest_ a suffix of source_, which the line count in fail() relies on. Both are views, so
// the source must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source), rest_(source) { skip("\xEF\xBB\xBF"); }

    /// A form, then the child forms that it announces.
    std::string page(int depth)
    {
        // The depth goes on into component(), so a chain of child forms runs into the same nesting
        // limit as nested objects.
        if (!skipWord("object"))
            fail(depth == 0 ? "'object' expected" : "a child form is missing");
        const Component root = component(depth);
        checkForm(root);
        std::string bytes = writeComponentStream(root);
        // Children follow depth first: if a form announces two and the first of these announces
        // one, the order is form, first child, its child, second child.
        for (std::size_t left = announcedChildren(root); left > 0; --left)
            bytes += page(depth + 1);
        return bytes;
    }

    void end()
    {
        skipSpace();
        if (!rest_.empty())
            fail("text after the last form; ChildForms must have an item for each child form");
    }

private:
    [[noreturn]] void fail(const std::string& complaint) const
    {
        // Counts the line breaks already consumed, so the line is the one where reading stopped.
        // Spaces skipped while looking for a sign count as consumed too.
        const auto line = 1 + std::count(source_.begin(), source_.end() - rest_.size(), '\n');
        throw FormError("line " + std::to_string(line) + ": " + complaint);
    }

    void checkDepth(int depth) const
    {
        // The methods recurse with the text, so this limit turns extreme nesting into an error
        // before the stack runs out.
        if (depth > kMaxNesting)
            fail("nested too deeply");
    }

    // Accepts npos from a failed search and then drops everything, as for a comment on a last line
    // without a line break.
    void dropTo(std::size_t position) { rest_.remove_prefix(std::min(position, rest_.size())); }

    void skipSpace()
    {
        // Loops because a comment may be followed by more space and further comments; the line
        // break that ends a comment goes with the next round.
        for (dropTo(rest_.find_first_not_of(" \t\r\n")); rest_.starts_with("//");
             dropTo(rest_.find_first_not_of(" \t\r\n")))
            dropTo(rest_.find('\n'));
    }

    // For places where a space has meaning, as inside quotes. On a miss nothing is consumed.
    bool skipAdjacent(std::string_view sign)
    {
        const bool found = rest_.starts_with(sign);
        dropTo(found ? sign.size() : 0);
        return found;
    }

    bool skip(std::string_view sign)
    {
        skipSpace();
        return skipAdjacent(sign);
    }

    void expect(const std::string& sign)
    {
        if (!skip(sign))
            fail("'" + sign + "' expected");
    }

    // Only looks ahead, apart from the space before the word. Empty at a sign or at the end of the
    // text.
    std::string_view nextWord()
    {
        skipSpace();
        return {rest_.begin(), std::ranges::find_if_not(rest_, isWordCharacter)};
    }

    // Compares the whole word, so a property named "ending" is not taken for "end".
    bool skipWord(std::string_view word) { return nextWord() == word && skipAdjacent(word); }

    std::string word()
    {
        const std::string_view found = nextWord();
        if (found.empty())
            fail("a name expected");
        dropTo(found.size());
        return std::string(found);
    }

    // The text must start where rest_ starts, because the digits used are dropped from rest_. A
    // number too large for its type fails as well: #300 does not fit the unsigned char of a
    // character code.
    template <class Number, class... Base>
    Number digits(std::string_view text, Base... base)
    {
        Number number{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
        if (error != std::errc())
            fail("a number expected");
        dropTo(end - text.data());
        return number;
    }

    Component component(int depth)
    {
        checkDepth(depth);
        Component result{word()};
        // The first word is taken for the class; a colon shows that it was the name, so it moves
        // over and the class is read after it.
        if (skip(":"))
            result.name = std::exchange(result.className, word());
        result.properties = properties(0);
        while (skipWord("object"))
            result.children.push_back(component(depth + 1));
        if (!skipWord("end"))
            fail("'end' expected; properties come before child objects");
        return result;
    }

    // Stops before "end" or "object" and leaves the word to the caller. At the end of the text the
    // word is empty, so word() reports that a name is expected.
    Properties properties(int depth)
    {
        Properties result;
        while (nextWord() != "end" && nextWord() != "object") {
            std::string name = word();
            expect("=");
            result.push_back({std::move(name), value(depth)});
        }
        return result;
    }

    Value value(int depth)
    {
        checkDepth(depth);
        skipSpace();
        // Only looked at, since text() needs the opening sign itself; the branches below consume
        // theirs.
        if (rest_.starts_with('\'') || rest_.starts_with('#'))
            return {text()};
        if (skip("$"))
            return {digits<std::int64_t>(rest_, 16)};
        if (skip("["))
            return {set()};
        if (skip("{"))
            return {binary()};
        if (skip("("))
            return {list(depth + 1)};
        if (skip("<"))
            return {collection(depth + 1)};
        if (rest_.find_first_of("-0123456789") == 0)
            return number();

        const std::string name = word();
        if (name == "True" || name == "False")
            return {name == "True"};
        return name == "nil" ? Value() : Value{Identifier{name}};
    }

    Value number()
    {
        // Looks past the sign and digits for a point: "-2.5" leaves ".5" and is read as a double,
        // "-70000" as an integer.
        const std::string_view after = rest_.substr(std::min(rest_.find_first_not_of("-0123456789"), rest_.size()));
        if (after.starts_with('.'))
            return {digits<double>(rest_)};
        return {digits<std::int64_t>(rest_)};
    }

    // Joins quoted parts and character codes that touch or are linked by "+". In a list, 'a' 'b'
    // without a plus therefore stays two values.
    WinText text()
    {
        std::string bytes;
        for (;;) {
            if (skipAdjacent("#"))
                bytes += static_cast<char>(digits<unsigned char>(rest_));
            else if (skipAdjacent("'"))
                bytes += quoted();
            else if (skip("+"))
                skipSpace();
            else
                return WinText::fromBytes(bytes);
        }
    }

    std::string quoted()
    {
        std::string bytes;
        // A closing quote followed at once by another stands for one quote character, which the
        // body then takes. In 'Я''' the second quote is consumed, the third is added and the
        // fourth ends the text.
        while (!skipAdjacent("'") || rest_.starts_with('\'')) {
            // Stopping at the line break reports a missing quote on the line of the text, not at
            // some later quote.
            if (rest_.empty() || rest_.front() == '\n')
                fail("the text has no closing quote");
            const auto byte = platform::fromUnicode(platform::takeUtf8(rest_), platform::CodePage::Windows1251);
            if (!byte)
                fail("a character that cp1251 lacks");
            bytes += *byte;
        }
        return bytes;
    }

    Set set()
    {
        Set result;
        while (!skip("]")) {
            result.names.push_back(word());
            skip(",");
        }
        return result;
    }

    Binary binary()
    {
        Binary result;
        while (!skip("}")) {
            // Space may separate pairs but not split one; {00FF} gives the bytes 0 and 255.
            const std::optional<std::uint8_t> byte =
                rest_.size() < 2 ? std::nullopt : platform::hexByte(rest_[0], rest_[1]);
            if (!byte)
                fail("a number expected");
            result.bytes += static_cast<char>(*byte);
            dropTo(2);
        }
        return result;
    }

    List list(int depth)
    {
        List result;
        while (!skip(")"))
            result.values.push_back(value(depth));
        return result;
    }

    Collection collection(int depth)
    {
        Collection result;
        while (skipWord("item")) {
            result.items.push_back(properties(depth));
            expect("end");
        }
        expect(">");
        return result;
    }

    std::string_view source_;
    std::string_view rest_;
};

}  // namespace

std::string compileForm(std::string_view source)
{
    Parser parser(source);
    std::string bytes = parser.page(0);
    // Refuses text left over once the announced child forms have been read.
    parser.end();
    return bytes;
}

}  // namespace formc
