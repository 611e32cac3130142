#include "documents/quickview/quick_view_text.h"

#include "kernel/data/text/text.h"
#include "platform/os/byte_order.h"
#include "platform/ui/text.h"

namespace docdesk {
namespace {

constexpr std::size_t kLongestLine = 2047;
constexpr int kBlack = 0;
constexpr int kGrey = 8;

/// The colour that the text after a "~" asks for.
int escapeColor(std::string_view rest)
{
    const std::optional<unsigned> digit =
        rest.empty() ? std::nullopt : platform::hexValue(rest.front(), platform::HexCase::Upper);
    if (!digit)
        return kBlack;
    const auto color = static_cast<int>(*digit);
    return color == QuickViewText::kBackgroundColor ? kGrey : color;
}

}  // namespace

void QuickViewText::AddLine(std::string_view text)
{
    if (std::ssize(received_) > 2 * kMostLines)
        return;
    layOut(received_.emplace_back(text));
}

void QuickViewText::removeLines()
{
    received_.clear();
    lines_.clear();
    windowsText_ = false;
    widest_ = 0;
}

void QuickViewText::setWrapWidth(int characters)
{
    characters = std::max(characters, 1);
    if (std::exchange(wrapWidth_, characters) == characters)
        return;
    const std::vector<std::string> received = std::move(received_);
    removeLines();
    for (const std::string& text : received)
        AddLine(text);
}

QString QuickViewText::shown(char character) const
{
    const std::string_view text(&character, 1);
    if (windowsText_)
        return ui::toQString(WinText::fromBytes(text));
    const bool isFrame = character >= "░"_dos.front() && character <= "▀"_dos.front();
    return isFrame ? ui::fromCp866(text) : ui::toQString(text);
}

void QuickViewText::layOut(std::string_view marked)
{
    if (marked == "winmode") {
        windowsText_ = true;
        return;
    }
    const bool wraps = marked.starts_with('&');
    if (wraps || marked.starts_with('$'))
        marked.remove_prefix(1);
    const std::string text = core::withoutHiddenText(wraps ? marked : marked.substr(0, kLongestLine));

    Line line(1);
    int width = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '~') {
            line.push_back({.color = escapeColor(std::string_view(text).substr(++at))});
        } else if (static_cast<unsigned char>(text[at]) >= ' ') {
            if (wraps && width == wrapWidth_) {
                AddSingleLine(std::exchange(line, Line(1)));
                width = 0;
            }
            line.back().text += shown(text[at]);
            widest_ = std::max(widest_, ++width);
        }
    }
    if (!wraps || !text.empty())
        AddSingleLine(std::move(line));
}

void QuickViewText::AddSingleLine(Line line)
{
    if (std::ssize(lines_) < kMostLines)
        lines_.push_back(std::move(line));
    else if (std::ssize(lines_) == kMostLines)
        lines_.push_back({{.text = " ... ... ..."}});
}

}  // namespace docdesk
