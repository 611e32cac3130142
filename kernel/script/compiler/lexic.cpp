/*
 * Cuts source text into items under the tables of a LexicRules. get() passes blanks and comments
 * with skipSpace(), then scanItem() picks a scanning method by the current character. The position
 * is kept in two parts, character_ for the current character and next_ for the offset after it,
 * and advance(), peek() and set() must agree on them. An error is an item of kind End with a
 * LexError code, and get() repeats it until set() or a new text. The hooks are shared by all
 * scanners of the process.
 */
#include "kernel/script/compiler/lexic.h"

#include "kernel/data/values/characters.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace core {
namespace {

constexpr int kTabWidth = 8;

struct Hooks {
    std::function<void(std::int16_t)> onLine;
    std::function<void(std::string_view)> onUnitOpened;
};

Hooks& hooks()
{
    static Hooks installed;
    return installed;
}

bool isBlank(int character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

bool isDecimal(int character)
{
    return character >= '0' && character <= '9';
}

bool isHexadecimal(int character)
{
    return isDecimal(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}

int unescaped(int character)
{
    // Compiled scripts and print forms have always had byte 8 for \t.
    return character == 'n' ? '\n' : character == 'r' ? '\r' : character == 't' ? '\b' : character;
}

void classify(Lex& item, LexKind kind, int code)
{
    item.kind = kind;
    item.code = code;
}

void reject(Lex& item, LexError error)
{
    classify(item, LexKind::End, static_cast<int>(error));
}

bool findKeyWord(Lex& item, std::span<const std::string_view> words, LexKind kind)
{
    const auto found = std::ranges::find(words, item.text);
    if (found != words.end())
        classify(item, kind, static_cast<int>(found - words.begin()));
    return found != words.end();
}

// Past 32 bits from_chars() leaves value at 0, which would pass the limit, so its error code is
// tested as well. With the limit 32767, 7FFF becomes 32767 and 8000 is rejected.
void rewriteAsDecimal(Lex& item, std::uint32_t limit)
{
    std::uint32_t value = 0;
    const auto parsed = std::from_chars(item.text.data(), item.text.data() + item.text.size(), value, 16);
    if (parsed.ec == std::errc::result_out_of_range || value > limit)
        reject(item, LexError::NumberTooLarge);
    else
        item.text = std::to_string(value);
}

}  // namespace

bool Lexic::open(std::string_view fileName)
{
    // An unreadable file leaves an empty text behind, so get() then gives the end of the input.
    close();
    auto text = platform::readFile(fileName);
    if (text)
        openText(fileName, std::move(*text));
    return text.has_value();
}

void Lexic::openText(std::string_view fileName, std::string text)
{
    fileName_ = fileName;
    source_ = std::move(text);
    next_ = 0;
    line_ = 1;
    column_ = 0;
    stopped_ = false;
    advance();
}

void Lexic::close()
{
    openText({}, {});
}

Lex Lexic::get()
{
    if (stopped_)
        return last_;
    skipSpace();
    Lex item = scanItem();
    item.file = fileName_;
    if (item.kind == LexKind::Directive) {
        skipSpace();
        item.text = takeLine();
    } else if (item.kind == LexKind::End) {
        // Errors are of kind End too, so scanning stops at the first one.
        last_ = item;
        stopped_ = true;
    }
    return item;
}

// An item's pos is the offset of its first character, which becomes the current one again, with
// next_ one further. The item has to come from the text that is open now. The line hook is not
// called.
void Lexic::set(const Lex& item)
{
    last_ = item;
    stopped_ = item.kind == LexKind::End;
    line_ = item.line;
    column_ = item.column;
    next_ = std::min(item.pos, source_.size());
    character_ = next_ < source_.size() ? static_cast<unsigned char>(source_[next_++]) : kEndOfInput;
}

bool Lexic::islit(int character)
{
    return character > 0 && !isDecimal(character) && isWordCharacter(static_cast<char>(character));
}

void Lexic::advance()
{
    character_ = peek();
    next_ = character_ == kEndOfInput ? source_.size() : source_.find_first_not_of('\r', next_) + 1;
    // A new line is counted as soon as the line feed before it becomes current. The line feed gets
    // column 0 of the new line, and an ordinary character after it column 1.
    if (character_ == '\n') {
        ++line_;
        column_ = -1;
        if (const auto& hook = hooks().onLine)
            hook(static_cast<std::int16_t>(line_));
    } else if (character_ == '\t') {
        column_ += kTabWidth - column_ % kTabWidth;
    }
    ++column_;
}

bool Lexic::skip(int character)
{
    const bool found = character_ == character;
    if (found)
        advance();
    return found;
}

/// The character after the current one. Carriage returns do not count.
int Lexic::peek() const
{
    const std::size_t position = source_.find_first_not_of('\r', next_);
    return position == std::string::npos ? kEndOfInput : static_cast<unsigned char>(source_[position]);
}

/// A block comment is scanned item by item, so that a string, or the line of a directive, can hold its end mark.
void Lexic::skipSpace()
{
    // For each open comment: whether a directive in it still waits for its line.
    std::vector<bool> comments;
    // An unclosed comment runs to the end of the input, where get() gives an End without an error.
    while (character_ != kEndOfInput) {
        if (isBlank(character_)) {
            advance();
        } else if (character_ == '/' && peek() == '/') {
            // This holds inside a block comment too, so an end mark later on the same line does
            // not close it.
            takeLine();
        } else if (character_ == '/' && peek() == '*') {
            advance();
            advance();
            comments.push_back(false);
        } else if (comments.empty()) {
            return;
        } else if (comments.back()) {
            // The blanks after the directive's name have been passed by now, as in get(). An end
            // mark in this text closes nothing.
            takeLine();
            comments.back() = false;
        } else if (const Lex item = scanItem(); item.isSymbol(Lex::kCommentEnd)) {
            // scanItem() takes at least one character, so the loop moves on, and errors inside a
            // comment are dropped with their item.
            comments.pop_back();
        } else {
            comments.back() = item.kind == LexKind::Directive;
        }
    }
}

/// The rest of the line, without the spaces at its end.
std::string Lexic::takeLine()
{
    std::string text;
    for (; character_ != '\n' && character_ != kEndOfInput; advance())
        text += static_cast<char>(character_);
    // A line of spaces alone gives npos, and npos + 1 is 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

/// Takes at least one character, unless the input has ended.
Lex Lexic::scanItem()
{
    // next_ is already past the current character, so the item starts one before it, except at the
    // end of the input, where next_ is the length of the text.
    Lex item{.pos = character_ == kEndOfInput ? next_ : next_ - 1, .line = line_, .column = column_};
    if (character_ == kEndOfInput)
        return item;

    if (skip('\'')) {
        scanCharacter(item);
    } else if (skip('"')) {
        scanString(item);
    } else if (skip('#')) {
        scanDirective(item);
    } else if (scanSymbol(item)) {
        return item;
    } else if (isDecimal(character_)) {
        // Symbols are tried before numbers, so where the point is in the symbol table, .5 is a
        // point and a 5, while 1.5 is one number.
        scanNumber(item);
    } else if (islit(character_)) {
        scanName(item);
    } else {
        reject(item, LexError::UnknownCharacter);
        advance();
    }
    return item;
}

bool Lexic::scanSymbol(Lex& item)
{
    const auto accept = [&](int code, int length) {
        classify(item, LexKind::Symbol, code);
        for (; length > 0; --length, advance())
            item.text += static_cast<char>(character_);
        return true;
    };

    if (character_ == '*' && peek() == '/')
        return accept(Lex::kCommentEnd, 2);
    // The first fitting entry wins, so a two-character symbol must stand before its first
    // character alone. In the table of QOL_Lexic, >= fits entry 2 and gets code 2; a > before
    // something else passes on to entry 7, whose second character is blank, and gets the code of >
    // itself.
    for (std::size_t index = 0; index < rules_.firstCharacters.size(); ++index) {
        if (static_cast<unsigned char>(rules_.firstCharacters[index]) != character_)
            continue;
        const unsigned char second = index < rules_.secondCharacters.size() ? rules_.secondCharacters[index] : ' ';
        if (second == ' ')
            return accept(character_, 1);
        if (second == peek())
            return accept(static_cast<int>(index), 2);
    }
    return false;
}

// The opening quote is gone. 'A' gives the text 65 and the character type; without a closing quote
// the code stays 0, which TokenStream::read() reports as a bad constant.
void Lexic::scanCharacter(Lex& item)
{
    const int character = skip('\\') ? unescaped(character_) : character_;
    if (character == kEndOfInput)
        return;
    advance();
    item.kind = LexKind::Number;
    if (skip('\'')) {
        item.code = rules_.characterType;
        item.text = std::to_string(character);
    }
}

void Lexic::scanString(Lex& item)
{
    std::string text;
    while (!skip('"')) {
        int character = character_;
        if (skip('\\')) {
            character = unescaped(character_);
            // Digits after a backslash are a decimal byte value, so \65 is A; the value wraps at
            // 256.
            if (isDecimal(character_)) {
                std::uint8_t byte = 0;
                for (; isDecimal(character_); advance())
                    byte = static_cast<std::uint8_t>(byte * 10 + character_ - '0');
                text += static_cast<char>(byte);
                // A closing quote has to be caught here, or the code below would add it to the
                // text.
                if (skip('"'))
                    break;
                // Even a backslash that ends the digits stands for itself.
                character = character_;
            }
        }
        if (character == kEndOfInput)
            return;
        text += static_cast<char>(character);
        advance();
    }
    classify(item, LexKind::String, rules_.stringType);
    item.text = untilZero(text);
}

void Lexic::scanNumber(Lex& item)
{
    const bool hexadecimal = character_ == '0' && (peek() == 'x' || peek() == 'X');
    if (hexadecimal) {
        advance();
        advance();
    }
    for (; hexadecimal ? isHexadecimal(character_) : isDecimal(character_) || character_ == '.'; advance())
        item.text += static_cast<char>(character_);

    // A point and a long suffix exclude each other: 1.5 is a float and 5L a long, but 1.5L, 1.2.3
    // and 12ab are malformed.
    const auto points = std::ranges::count(item.text, '.');
    const bool isLong = skip('L') || skip('l');
    if (points > (isLong ? 0 : 1) || islit(character_))
        return reject(item, LexError::MalformedNumber);

    classify(item, LexKind::Number, points > 0 ? rules_.floatType : isLong ? rules_.longType : rules_.intType);
    if (hexadecimal)
        rewriteAsDecimal(item,
                         isLong ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int16_t>::max());
}

void Lexic::scanName(Lex& item)
{
    for (; islit(character_) || isDecimal(character_); advance()) {
        const auto character = static_cast<char>(character_);
        item.text += rules_.caseSensitive ? character : downchar(character);
    }
    if (!findKeyWord(item, rules_.keywords, LexKind::Keyword))
        item.kind = LexKind::Name;
}

void Lexic::scanDirective(Lex& item)
{
    for (; islit(character_); advance())
        item.text += static_cast<char>(character_);
    // Directives are compared as written; caseSensitive has no effect on them.
    if (!findKeyWord(item, rules_.directives, LexKind::Directive))
        reject(item, LexError::UnknownDirective);
}

void setLineLexFunc(std::function<void(std::int16_t)> hook)
{
    hooks().onLine = std::move(hook);
}

void setOpenLexFunc(std::function<void(std::string_view)> hook)
{
    hooks().onUnitOpened = std::move(hook);
}

void reportUnitOpened(std::string_view fileName)
{
    // The copy keeps the function alive if the hook calls setOpenLexFunc() while it runs.
    if (const auto hook = hooks().onUnitOpened)
        hook(fileName);
}

}  // namespace core
