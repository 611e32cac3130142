/*
 * Redraws one file's progress in place: a percentage fills four columns, and each new text first
 * steps back over them.
 */
#include "comm/tcp/progress.h"

#include "platform/os/format_text.h"

namespace tcplink {
namespace {

/// The outcome as it is printed, over the percentage.
std::string outcomeText(Outcome outcome)
{
    if (outcome == Outcome::Done)
        return formatText("\b\b\b\b\033[1m\033[32m%5s\033[0m", "ОК"_dos);
    return formatText("\b\b\b\b\033[1m\033[33m%5s\033[0m", outcome == Outcome::Failed ? "ОШИБКА"_dos : "Не обраб."_dos);
}

}  // namespace

Progress::Progress(contracts::PrintCallback* print, int number, std::string_view comment) : print_(print)
{
    constexpr std::size_t kCommentWidth = 60;
    show(formatText("\r\n    %d. %-60s..", number, comment.substr(0, kCommentWidth)));
}

void Progress::start(std::int64_t total)
{
    total_ = total;
    // Gives the first four backspaces something to step over.
    show("    ");
}

void Progress::advanceTo(std::int64_t position)
{
    constexpr int kWhole = 100;
    // At or past the total, a total of zero included, it is 100 without dividing; 2 of 5 gives 40.
    const int percent = position < total_ ? static_cast<int>(double{kWhole} * position / total_) : kWhole;
    // Packets that leave the whole percentage unchanged print nothing.
    if (percent != percent_)
        show(formatText("\b\b\b\b%3d%%", percent));
    percent_ = percent;
}

void Progress::finish(Outcome outcome) const
{
    show(outcomeText(outcome));
}

void Progress::show(std::string_view text) const
{
    if (print_)
        print_(text);
}

}  // namespace tcplink
