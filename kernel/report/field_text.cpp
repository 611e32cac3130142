#include "kernel/report/field_text.h"

#include "kernel/data/values/characters.h"
#include "kernel/report/fitting.h"

#include <algorithm>

namespace core {
namespace {

using Style = sds::FieldStyle;

constexpr char kBackquote = '`';

Alignment alignmentOf(Style style)
{
    switch (style.flags & Style::kAlignmentMask) {
    case Style::kRight:
        return Alignment::Right;
    case Style::kCentred:
        return Alignment::Centre;
    default:
        return Alignment::Left;
    }
}

/// Nothing for a field that is as wide as its value.
std::optional<std::size_t> widthOf(Style style, const FieldRoom& room)
{
    if (style.has(Style::kRestOfLine))
        return room.restOfLine;
    return style.size > 0 ? std::optional<std::size_t>(style.size) : std::nullopt;
}

/// Aligns the stretch from `start` to `end` in the width, and gives the number of its characters that found room.
std::size_t shape(FieldText& value, Style style, std::size_t start, std::size_t end, std::size_t width)
{
    const Fit fit = fitInto(end - start, width, alignmentOf(style));
    value.cut(start + fit.skipped, fit.length);
    value.convertCase(style);
    value.pad(fit.before, fit.after, style.fill);
    return fit.length;
}

}  // namespace

FieldText::FieldText(std::string_view text)
{
    for (;;) {
        const std::size_t open = text.find(kBackquote);
        const std::size_t close = open == text.npos ? open : text.find(kBackquote, open + 1);
        if (close == text.npos)
            break;
        visible_ += text.substr(0, open);
        hidden_.push_back({visible_.size(), std::string(text.substr(open + 1, close - open - 1))});
        text.remove_prefix(close + 1);
    }
    visible_ += text;
}

std::string FieldText::printed() const
{
    std::string text;
    std::size_t done = 0;
    for (const auto& [place, hidden] : hidden_) {
        text.append(visible_, done, place - done).append(hidden);
        done = place;
    }
    return text.append(visible_, done);
}

void FieldText::append(const FieldText& tail)
{
    for (const auto& [place, text] : tail.hidden_)
        hidden_.push_back({visible_.size() + place, text});
    visible_ += tail.visible_;
}

void FieldText::strip(std::string_view characters)
{
    const auto unwanted = [characters](char character) { return characters.find(character) != characters.npos; };
    for (Hidden& hidden : hidden_)
        hidden.place -= static_cast<std::size_t>(
            std::ranges::count_if(std::string_view(visible_).substr(0, hidden.place), unwanted));
    std::erase_if(visible_, unwanted);
}

void FieldText::cut(std::size_t start, std::size_t length)
{
    visible_ = visible_.substr(start, length);
    for (Hidden& hidden : hidden_)
        hidden.place = std::clamp(hidden.place, start, start + visible_.size()) - start;
}

void FieldText::convertCase(Style style)
{
    const int wanted = style.flags & Style::kCaseMask;
    if (wanted == 0 || visible_.empty())
        return;
    std::ranges::transform(visible_, visible_.begin(), wanted == Style::kUpper ? upchar : downchar);
    if (wanted == Style::kCapitalised)
        visible_.front() = upchar(visible_.front());
}

void FieldText::pad(std::size_t before, std::size_t after, char fill)
{
    visible_.insert(0, before, fill).append(after, fill);
    for (Hidden& hidden : hidden_)
        hidden.place += before;
}

FieldText formField(FieldText value, Style style, const FieldRoom& room, std::size_t& progress)
{
    if (style.has(Style::kStrip))
        value.strip(room.stripSet);
    const std::size_t length = value.visible().size();
    const std::size_t start = std::min(progress, length);
    const std::size_t width = widthOf(style, room).value_or(length - start);
    const std::size_t end = style.has(Style::kWordBreak) ? wordBreak(value.visible(), start, width) : length;
    const std::size_t printed = shape(value, style, start, end, width);

    if (style.has(Style::kLastPiece))
        progress = 0;
    else if (style.has(Style::kContinue) || style.has(Style::kWordBreak))
        progress = start + printed;
    return value;
}

std::vector<FieldText> formLines(FieldText value, Style style, const FieldRoom& room)
{
    if (style.has(Style::kStrip))
        value.strip(room.stripSet);
    const std::string_view text = value.visible();
    const std::size_t width = widthOf(style, room).value_or(text.size());
    const auto afterBlanks = [text](std::size_t from) {
        return std::min(text.find_first_not_of(' ', from), text.size());
    };

    std::vector<FieldText> lines;
    std::size_t start = afterBlanks(0);
    do {
        const std::size_t end =
            style.has(Style::kWordBreak) ? wordBreak(text, start, width) : std::min(start + width, text.size());
        shape(lines.emplace_back(value), style, start, end, width);
        start = afterBlanks(end);
    } while (start < text.size() && width > 0);
    return lines;
}

}  // namespace core
