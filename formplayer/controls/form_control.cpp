/*
 * Implements the helpers that carry text between Qt widgets, the design and the view engine, and
 * the default exit check of a control.
 */
#include "formplayer/controls/form_control.h"

#include "platform/ui/text.h"
#include "shell/controls/exit_check.h"
#include "shell/controls/input_format.h"

namespace formdesk {

void FormControl::bindExit(std::function<bool()> mayLeave)
{
    controls::checkOnExit(widget(), std::move(mayLeave));
}

QString FormControl::shownText(std::string_view property) const
{
    return ui::toQString(design[property].text());
}

QStringList FormControl::shownLines(std::string_view property) const
{
    QStringList lines;
    for (const WinText& line : design[property].lines())
        lines << ui::toQString(line);
    return lines;
}

WinText typedText(const QString& text)
{
    return ui::toWin(text, controls::kForeignCharacter);
}

int numberIn(const WinText& text)
{
    // toInt gives 0 for an empty text, for 12a and for 3000000000, which does not fit an int.
    return ui::toQString(text).toInt();
}

WinText decimalText(int number)
{
    return WinText::fromBytes(std::to_string(number));
}

}  // namespace formdesk
