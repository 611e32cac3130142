/*
 * Turns the text of a script into words, numbers, quoted texts and lists for the code that knows
 * the grammar. The constructor cleans the text once; after that a single position moves forward
 * through it and never back. Only take() moves it, which keeps the line count right, and whatever
 * looks ahead goes through peek(). A failed check becomes a ScriptError with the line reached so
 * far.
 */
#include "tools/stencilc/scanner.h"

#include "kernel/data/values/characters.h"
#include "kernel/report/compiled_form.h"

#include <algorithm>
#include <limits>

namespace stencilc {
namespace {

constexpr char kEndOfFile = '\x1A';
constexpr std::string_view kBlanks = " \t\n\r\v\f";
constexpr std::size_t kLongestName = 33;
constexpr int kMostDigits = 5;

/// In the order of Keyword.
constexpr std::string_view kKeywords[] = {"entry",     "head",   "line",    "table",  "tail", "virtual",  "text", "end",
                                          "format",    "string", "width",   "lines",  "next", "PAGELINE", "on",   "off",
                                          "UNLIMITED", "name",   "version", "paging", "up",   "down",     "first"};
// Compares only the sizes: a missing word is caught here, but two swapped words would silently get
// each other's Keyword.
static_assert(std::size(kKeywords) == static_cast<std::size_t>(Keyword::None));

}  // namespace

Scanner::Scanner(std::string_view source)
{
    for (const char character : source.substr(0, source.find(kEndOfFile))) {
        // Only a CR right before the LF is dropped; a lone one stays and counts as a blank.
        if (character == '\n' && source_.ends_with('\r'))
            source_.pop_back();
        source_ += character;
    }
}

char Scanner::peek() const
{
    require(position_ < source_.size(), Fault::NoEnd);
    return source_[position_];
}

char Scanner::take()
{
    const char character = peek();
    ++position_;
    // Counted after the line feed is taken, so a fault found at the end of a line still names that
    // line.
    if (character == '\n')
        ++line_;
    return character;
}

bool Scanner::accept(char character)
{
    const bool found = peek() == character;
    if (found)
        take();
    return found;
}

bool Scanner::atBlank() const
{
    return kBlanks.find(peek()) != kBlanks.npos;
}

void Scanner::skipLine()
{
    while (take() != '\n') {
    }
}

char Scanner::peekToken()
{
    while (atBlank())
        take();
    return peek();
}

bool Scanner::acceptToken(char character)
{
    peekToken();
    return accept(character);
}

void Scanner::expect(char character)
{
    require(acceptToken(character), Fault::Expected, {&character, 1});
}

bool Scanner::atWord()
{
    const char first = peekToken();
    return core::isWordCharacter(first) && !core::is_digit(first);
}

Word Scanner::word()
{
    require(atWord(), Fault::BadName);
    std::string text;
    // The end is tested here because peek() would throw there, and a final "#end" may have nothing
    // after it.
    while (position_ < source_.size() && core::isWordCharacter(peek()))
        text += take();
    require(text.size() <= kLongestName, Fault::NameTooLong);
    // For a word that is not in the list, find gives the end, whose index equals Keyword::None.
    return {text, static_cast<Keyword>(std::ranges::find(kKeywords, text) - std::begin(kKeywords))};
}

std::uint16_t Scanner::number()
{
    require(core::is_digit(peekToken()), Fault::BadConstant);
    int value = 0;
    for (int digits = 1; core::is_digit(peek()); ++digits) {
        value = value * 10 + (take() - '0');
        // Leading zeros count as digits, so 000001 fails at its sixth digit. Checking at each step
        // also keeps value far from overflowing an int.
        require(digits <= kMostDigits && value <= std::numeric_limits<std::uint16_t>::max(), Fault::NumberTooBig);
    }
    return static_cast<std::uint16_t>(value);
}

std::string Scanner::quotedText(const std::function<std::string()>& field)
{
    expect('"');
    std::string text;
    do {
        while (!accept('"')) {
            if (accept('@')) {
                text += accept('@') ? "@" : field();
                continue;
            }
            // The backslash is dropped and the next character taken as it is, so \" does not close
            // the text and \@ does not begin a field.
            accept('\\');
            require(peek() != core::sds::kEnd && peek() != core::sds::kField, Fault::Syntax);
            text += take();
        }
    } while (acceptToken('"'));
    return text;
}

void Scanner::list(const std::function<void()>& item)
{
    expect('(');
    if (acceptToken(')'))
        return;
    do
        item();
    while (acceptToken(','));
    require(acceptToken(')'), Fault::NoClosingBracket);
}

void Scanner::endStatement()
{
    require(acceptToken(';'), Fault::NoSemicolon);
}

void Scanner::endLine()
{
    do
        require(atBlank(), Fault::Syntax);
    while (take() != '\n');
}

void Scanner::fail(Fault fault, std::string_view argument) const
{
    throw ScriptError{fault, std::string(argument), line_};
}

void Scanner::require(bool condition, Fault fault, std::string_view argument) const
{
    if (!condition)
        fail(fault, argument);
}

}  // namespace stencilc
