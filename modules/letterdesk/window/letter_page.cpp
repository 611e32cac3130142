/*
 * Turns the bytes of a letter into lines for the screen and lays such lines out on paper.
 * renderLines() cuts hidden text, translates and expands tabs; printLines() asks for the printer,
 * breaks the lines into pages and prints the chosen range. Pages are counted twice, first for A4
 * and again once the real paper is known.
 */
#include "modules/letterdesk/window/letter_page.h"

#include "kernel/data/text/text.h"
#include "modules/letterdesk/code_pages.h"
#include "modules/letterdesk/container/letter_box.h"
#include "platform/printing/printer.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <algorithm>

namespace letterdesk {
namespace {

constexpr unsigned char kFirstFrameCharacter = 176;
constexpr unsigned char kLastFrameCharacter = 223;
constexpr int kTabWidth = 8;

// In inches.
constexpr double kMillimetre = 1 / 25.4;
constexpr double kMargin = 20 * kMillimetre;
constexpr QSizeF kA4(210 * kMillimetre, 297 * kMillimetre);

using Pages = QList<QStringList>;

// Works byte by byte, because a tab depends on what stands before it and frame codes take another
// decoder than the rest.
QString render(std::string_view line)
{
    QString shown;
    for (const char& character : line) {
        const auto code = static_cast<unsigned char>(character);
        if (character == '\t')
            shown += QString(kTabWidth - shown.size() % kTabWidth, ' ');
        else if (code >= kFirstFrameCharacter && code <= kLastFrameCharacter)
            shown += ui::fromCp866({&character, 1});
        else
            shown += ui::toQString(std::string_view(&character, 1));
    }
    return shown;
}

printing::Font letterFont()
{
    return {.name = "Courier New", .size = 10};
}

/// As much of the line as fits, broken after a blank where there is one.
qsizetype pieceLength(QStringView line, double width)
{
    // At least one character, however narrow the sheet, or the loop in paginate() would never end.
    const qsizetype fitting = std::max<qsizetype>(printing::fittingLength(letterFont(), line, width), 1);
    if (fitting >= line.size())
        return line.size();
    // If 10 characters of "abcdef ghijk" fit, the blank at 6 gives a piece of 7, and "ghijk" goes
    // on the next row.
    const qsizetype blank = line.first(fitting).lastIndexOf(' ');
    return blank > 0 ? blank + 1 : fitting;
}

Pages paginate(const QStringList& lines, QSizeF sheet)
{
    const auto linesPerPage = static_cast<int>((sheet.height() - 2 * kMargin) / printing::textHeight(letterFont()));
    Pages pages(1);
    for (QStringView rest : lines) {
        // Runs once even for an empty line, which so keeps its row on the page.
        do {
            if (pages.last().size() >= std::max(linesPerPage, 1))
                pages.emplaceBack();
            const qsizetype length = pieceLength(rest, sheet.width() - 2 * kMargin);
            pages.last() += rest.first(length).toString();
            rest = rest.sliced(length);
        } while (!rest.isEmpty());
    }
    return pages;
}

bool printPages(printing::Printer& printer, const Pages& pages)
{
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0 && !printer.newPage())
            return false;
        printing::Surface sheet = printer.surface();
        QPointF place(kMargin, kMargin);
        for (const QString& line : pages[index]) {
            sheet.drawText(place, letterFont(), line);
            place.ry() += printing::textHeight(letterFont());
        }
    }
    return printer.end();
}

}  // namespace

QStringList renderLines(std::string_view text, const XLAT& table)
{
    QStringList lines;
    // Hidden text goes first, while the codes are still the letter's own; render() then looks for
    // frames among the translated ones.
    for (const std::string_view line : linesOf(text))
        lines += render(table.translate(core::withoutHiddenText(line)));
    return lines;
}

void printLines(const QString& title, const QStringList& lines)
{
    printing::Printer printer(title, {});
    const auto offered = static_cast<int>(paginate(lines, kA4).size());
    const auto range = printer.ask(offered);
    if (!range)
        return;

    // The user may have chosen other paper, on which the text takes more pages than were offered.
    const qsizetype count = range->last >= offered ? -1 : range->last - range->first + 1;
    // The paper is measured only after begin(). Of 3 pages offered, a choice of 2 to 3 gives
    // mid(1, -1), everything from the second page on; 1 to 2 gives mid(0, 2).
    if (printer.begin() && printPages(printer, paginate(lines, printer.surface().size()).mid(range->first - 1, count)))
        wxf::wxfShowMessage("Документ напечатан"_dos);
    else
        wxf::wxfErrorMessage("Не удалось напечатать письмо"_dos);
}

}  // namespace letterdesk
