/*
 * Trims, folds, filters and wraps text held in single-byte characters. The functions take views
 * and return new strings, or a position or flag, so the caller's text is never altered. The
 * wrapping at the end builds on the blank-skipping helper and on findSpace.
 */
#include "kernel/data/text/text.h"

#include "kernel/data/values/characters.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

std::string moveLetters(std::string_view text, char fromA, char toA)
{
    std::string result(text);
    for (char& c : result) {
        // Bytes above ASCII fall outside the range whether char is signed or not, so letters of
        // national code pages are left alone.
        if (c >= fromA && c <= fromA + ('z' - 'a'))
            c = static_cast<char>(c - fromA + toA);
    }
    return result;
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    // For text that is all blanks the search gives npos, on which substr would throw; min turns it
    // into the size and so into an empty view.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

std::string strLower(std::string_view text)
{
    return moveLetters(text, 'A', 'a');
}

std::string strUpper(std::string_view text)
{
    return moveLetters(text, 'a', 'A');
}

std::string parseSymbol(std::string_view text, char from, char to)
{
    std::string result(text);
    std::ranges::replace(result, from, to);
    return result;
}

std::string stripLeft(std::string_view text)
{
    return std::string(withoutLeadingBlanks(text));
}

std::string stripRight(std::string_view text)
{
    // With nothing but blanks, npos + 1 wraps to 0 and the result is empty.
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

bool notEmpty(std::string_view text)
{
    return !withoutLeadingBlanks(text).empty();
}

std::string getStripStr(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (isWordCharacter(c))
            result += upchar(c);
    }
    return result;
}

std::string delLineEnd(std::string_view text)
{
    return std::string(text.substr(0, text.find_last_not_of(kLineEnd) + 1));
}

std::string removeCRLF(std::string_view text)
{
    std::string result(text);
    std::erase_if(result, isLineEnd);
    return result;
}

std::string withoutHiddenText(std::string_view text)
{
    std::string shown;
    bool hidden = false;
    for (const char character : text) {
        // Backquotes switch hiding on and off and are dropped themselves; one without a partner
        // hides the rest.
        if (character == '`')
            hidden = !hidden;
        else if (!hidden)
            shown += character;
    }
    return shown;
}

std::string copyCut(std::string_view text, std::size_t length)
{
    text = text.substr(0, length);
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const bool breaks = isLineEnd(text[i]);
        result += breaks ? ' ' : text[i];
        // Blanks after a line end vanish with it, those before it stay. An npos ends the loop.
        i = breaks ? text.find_first_not_of(" \r\n", i) : i + 1;
    }
    return result;
}

std::size_t findSpace(std::string_view text, std::size_t width)
{
    if (text.size() < width)
        return text.size();
    // The search includes position `width` itself, so a word that exactly fills the line and is
    // followed by a blank still fits.
    const std::size_t blank = text.rfind(' ', width);
    return blank == std::string_view::npos || blank == 0 ? width : blank;
}

std::string copyCRLF(std::string_view text, std::size_t width, std::size_t maximum)
{
    std::string flat(text);
    std::ranges::replace_if(flat, isLineEnd, ' ');

    std::string result;
    for (std::string_view rest = withoutLeadingBlanks(flat); !rest.empty();) {
        // A width of 0 counts as 1; otherwise no characters would be taken and `rest` would never
        // shrink.
        const std::size_t length = findSpace(rest, std::max<std::size_t>(width, 1));
        result += rest.substr(0, std::min(length, maximum - result.size()));
        rest = withoutLeadingBlanks(rest.substr(length));
        // Stops unless a line end and at least one more character fit, which also keeps the
        // subtraction from wrapping. For "one two three" and width 10, seven characters are
        // written: maximum 9 leaves 2 and ends there, maximum 10 leaves 3 and adds "\r\nt".
        if (rest.empty() || maximum - result.size() <= kLineEnd.size())
            break;
        result += kLineEnd;
    }
    return result;
}

}  // namespace core
