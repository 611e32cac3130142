#include "kernel/data/values/string_format.h"

#include "kernel/data/values/characters.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr std::string_view kDataSymbols = "98AaZz#";
constexpr std::string_view kControlSymbols = "&()@[]^{|}~";
constexpr char kSignSymbol = '*';
constexpr std::size_t kMaxSwaps = 32;

bool isData(char symbol)
{
    return kDataSymbols.find(symbol) != std::string_view::npos;
}

bool isControl(char symbol)
{
    return kControlSymbols.find(symbol) != std::string_view::npos;
}

bool isDigitPosition(char symbol)
{
    return symbol == '9' || symbol == '8';
}

/// Reads a picture from its end, as formatting does, so that closing brackets open the parts.
class PictureChecker {
public:
    std::optional<PictureLayout> check(std::string_view picture)
    {
        for (int index = static_cast<int>(picture.size()) - 1; index >= 0; --index) {
            if (!accept(picture[index], index))
                return std::nullopt;
        }
        return blocked_ ? std::nullopt : std::optional(layout_);
    }

private:
    bool accept(char symbol, int index)
    {
        switch (symbol) {
        case ']':
            return !repeating_ && !inSegment_ && !std::exchange(required_, true);
        case '[':
            return std::exchange(required_, false);
        case '}':
            return layout_.repeatPositions == 0 && !required_ && !inSegment_ && !std::exchange(repeating_, true);
        case '{':
            return std::exchange(repeating_, false);
        case ')':
            layout_.endsInSegment |= layout_.dataPositions == 0;
            return required_ && !repeating_ && !std::exchange(inSegment_, true);
        case '(':
            return std::exchange(inSegment_, false);
        case '@':
            return required_;
        case '^':
            if (layout_.decimals < 0)
                layout_.decimals = layout_.dataPositions;
            return required_;
        case '|':
            blocked_ = !blocked_;
            return required_;
        case kSignSymbol:
            ++layout_.positions;
            return !repeating_ && std::exchange(layout_.signPosition, index) < 0;
        case '~':
            if (layout_.signPosition >= 0)
                --layout_.signPosition;
            return !std::exchange(layout_.rightAligned, true);
        case '&':
            layout_.trimsZeros = false;
            return true;
        default:
            countPosition(symbol);
            return true;
        }
    }

    void countPosition(char symbol)
    {
        ++layout_.positions;
        layout_.requiredPositions += required_;
        if (isData(symbol)) {
            ++layout_.dataPositions;
            layout_.repeatPositions += repeating_;
            layout_.hasOptionalData |= !required_;
        }
    }

    PictureLayout layout_;
    bool required_ = false;
    bool repeating_ = false;
    bool inSegment_ = false;
    bool blocked_ = false;
};

/// Pours a value into a picture, both from the right.
class PictureFiller {
public:
    PictureFiller(std::string_view value, const PictureLayout& layout) : rest_(value), layout_(layout)
    {
        if (layout.decimals < 0)
            return;
        const auto point = value.find('.');
        const int given = point == value.npos ? 0 : static_cast<int>(value.size() - point - 1);
        missingDecimals_ = std::max(layout.decimals - given, 0);
        rest_.remove_suffix(std::max(given - layout.decimals, 0));
    }

    std::string fill(std::string_view picture)
    {
        std::size_t groupEnd = 0;
        std::size_t restAtGroupEnd = 0;
        for (std::size_t index = picture.size(); index > 0 && reversed_.size() < StringFormat::kMaxLength;) {
            const char symbol = picture[--index];
            // A group that took nothing from the value would repeat for ever.
            if (symbol == '{' && rest_.size() < restAtGroupEnd) {
                index = groupEnd + 1;
            } else if (symbol == '}') {
                groupEnd = index;
                restAtGroupEnd = rest_.size();
            } else {
                place(symbol);
            }

            if (rest_.empty() && !required_)
                break;
        }
        if (layout_.trimsZeros)
            reversed_.resize(significant_);
        return {reversed_.rbegin(), reversed_.rend()};
    }

private:
    void place(char symbol)
    {
        if (symbol == ']' || symbol == '[')
            required_ = symbol == ']';
        else if (isData(symbol))
            placeData(symbol);
        else if (!isControl(symbol) && symbol != kSignSymbol)
            write(symbol, false);
    }

    void placeData(char position)
    {
        if (missingDecimals_ > 0) {
            --missingDecimals_;
            write('0', false);
        } else if (!rest_.empty() || required_) {
            const char taken = take(position);
            const char filler = position == '9' ? '0' : ' ';
            const bool zero = isDigitPosition(position) && (taken == '\0' || taken == '0');
            write(taken != '\0' ? taken : filler, !zero);
        }
    }

    /// The next character that the position accepts, or 0.
    char take(char position)
    {
        char taken = '\0';
        for (; taken == '\0' && !rest_.empty(); rest_.remove_suffix(1))
            taken = StringFormat::validChar(rest_.back(), position);
        return taken;
    }

    void write(char character, bool significant)
    {
        reversed_ += character;
        if (significant || required_)
            significant_ = reversed_.size();
    }

    std::string_view rest_;
    const PictureLayout& layout_;
    std::string reversed_;
    std::size_t significant_ = 0;
    int missingDecimals_ = 0;
    bool required_ = false;
};

}  // namespace

bool StringFormat::setFormat(std::string_view picture)
{
    const auto expanded = makeStdFormat(picture);
    return checkFormat(expanded ? *expanded : picture);
}

bool StringFormat::checkFormat(std::string_view picture)
{
    StringFormat checked;
    const bool readable =
        checked.parseSwap(picture) && !checked.picture_.empty() && checked.picture_.size() <= kMaxLength;
    const auto layout = readable ? PictureChecker().check(checked.picture_) : std::nullopt;
    if (!layout) {
        *this = {};
        return false;
    }
    checked.layout_ = *layout;
    *this = std::move(checked);
    return true;
}

bool StringFormat::parseSwap(std::string_view picture)
{
    for (std::size_t index = 0; index < picture.size(); ++index) {
        if (picture[index] == '!' && index + 2 < picture.size()) {
            swaps_.push_back({picture[index + 1], picture[index + 2]});
            index += 2;
        } else {
            picture_ += picture[index];
        }
    }
    return swaps_.size() <= kMaxSwaps;
}

int StringFormat::isSwap(char typed) const
{
    const auto found = std::ranges::find(swaps_, typed, &SwapPair::typed);
    return found == swaps_.end() ? -1 : static_cast<int>(found - swaps_.begin());
}

bool StringFormat::isBlocked(int index) const
{
    return index >= 0 && std::ranges::count(std::string_view(picture_).substr(0, index + 1U), '|') % 2 == 1;
}

FormattedValue StringFormat::makeString(std::string_view value, int width) const
{
    std::string text = PictureFiller(value, layout_).fill(picture_);
    if (layout_.signPosition >= 0 && hasSign(value))
        text.insert(0, 1, '-');

    const int length = static_cast<int>(text.size());
    if (width <= 0)
        return {std::move(text), length};

    width = std::min(width, kMaxLength);
    if (!layout_.rightAligned)
        text.resize(std::min(length, width));
    else if (length > width)
        text.erase(0, length - width);
    else
        text.insert(0, width - length, ' ');
    return {std::move(text), std::min(length, width)};
}

std::optional<FormattedValue> StringFormat::sFormat(std::string_view value, std::string_view picture, int width)
{
    if (!setFormat(picture))
        return std::nullopt;
    return makeString(value, width);
}

bool StringFormat::isSymbol(char symbol, int mask)
{
    if (isData(symbol))
        return (mask & (kData | kDataOrLiteral)) != 0;
    if (isControl(symbol))
        return (mask & kControl) != 0;
    return symbol != '\0' && (mask & kDataOrLiteral) != 0;
}

char StringFormat::validChar(char character, char position)
{
    const auto takenIf = [character](bool accepted) { return accepted ? character : '\0'; };
    switch (position) {
    case '9':
        return takenIf(is_digit(character));
    case '8':
        return takenIf(is_digit(character) || character == ' ');
    case 'A':
    case 'a':
        return takenIf(isWordCharacter(character));
    case 'Z':
        return upchar(takenIf(isWordCharacter(character)));
    case 'z':
        return downchar(takenIf(isWordCharacter(character)));
    case '#':
        return character;
    default:
        return takenIf(is_digit(character) || character == '_');
    }
}

std::string sformat(std::string_view value, std::string_view picture, int width)
{
    return StringFormat().sFormat(value, picture, width).value_or(FormattedValue{}).text;
}

}  // namespace core
