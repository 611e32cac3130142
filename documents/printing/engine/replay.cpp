/*
 * Replays recorded commands onto a surface, for the preview as well as for the printer.
 * PrintPage() lets one PagePainter visit the commands of a page; the painter places and draws them
 * and notes whether something ran off the sheet. PrintFromPreview() settles the range and passes
 * it to printRange(), which feeds sheet after sheet to PrintPage(). The outcome then decides which
 * message, if any, the user sees.
 */
#include "documents/printing/engine/replay.h"

#include "documents/printing/engine/guarded.h"
#include "documents/printing/engine/progress_window.h"
#include "documents/printing/engine/text_layout.h"
#include "platform/printing/printer.h"

namespace docdesk {
namespace {

/// In the order of TMWPrintCommand.
constexpr std::string_view kCommandFailures[] = {
    "Ошибка в Writing Line of Text."_dos,
    "Ошибка выполнения команды Line Drawing."_dos,
    "Ошибка выполнения процедуры Graphics Drawing."_dos,
    "Ошибка записи информации о номерах страниц."_dos,
};
// A command type added without its message stops the build here. A change of order does not, and
// would pair commands with the wrong messages.
static_assert(std::size(kCommandFailures) == std::variant_size_v<TMWPrintCommand>);

class PagePainter {
public:
    PagePainter(printing::Surface& surface, int number, int total) : surface_(surface), number_(number), total_(total)
    {}

    void operator()(const TMWText& command)
    {
        // Recorded positions count from the corner of the margins: with a left margin of 1 inch, a
        // text at 0.5 lands 1.5 inches from the sheet's edge.
        const QPointF topLeft = area(command.margins).topLeft() + command.topLeft;
        surface_.drawText(topLeft, command.font, command.text, command.opaque);
        CheckPrintingSize(topLeft + QPointF(printing::textWidth(command.font, command.text), 0));
    }

    void operator()(const TMWLine& command)
    {
        const QLineF line = command.line.translated(area(command.margins).topLeft());
        surface_.drawLine(line, command.width);
        CheckPrintingSize(line.p2());
    }

    void operator()(const TMWGraphic& command) { surface_.drawPicture(command.box, command.picture); }

    void operator()(const TMWPageNumber& command)
    {
        // value() throws on a refused format, so this relies on SetPageNumberInformation() having
        // turned such formats away.
        QString text = formatPageNumber(command.format, number_).value();
        if (command.showTotal)
            text += " из " + QString::number(total_);
        // The offset counts from the left margin, because the text command built from it adds the
        // margin itself.
        const FieldPiece piece = fitField(command.font, text, area(command.margins).width(), command.alignment);
        (*this)(TMWText{command.margins, {piece.offset, command.y}, command.font, piece.text});
    }

    [[nodiscard]] bool outOfPage() const { return outOfPage_; }

private:
    [[nodiscard]] QRectF area(const QMarginsF& margins) const
    {
        // On margins, | takes the larger value edge by edge: 0.2 against an unprintable 0.25
        // becomes 0.25, while 1 stays 1.
        return QRectF({}, surface_.size()).marginsRemoved(margins | surface_.unprintable());
    }

    void CheckPrintingSize(QPointF point)
    {
        // A point exactly on the far edge counts as outside. The flag is never reset, so one such
        // point marks the whole page.
        outOfPage_ |= point.x() >= surface_.size().width() || point.y() >= surface_.size().height();
    }

    printing::Surface& surface_;
    int number_;
    int total_;
    bool outOfPage_ = false;
};

enum class Outcome { Printed, Clipped, Failed };

/// Qt cannot take back what it has drawn, so Cancel ends the job after the current sheet.
Outcome printRange(printing::Printer& printer, const TMWPages& pages, printing::PageRange range, bool showProgress)
{
    // Both ends of the range are printed: pages 3 to 5 make 3 sheets.
    const int sheets = range.last - range.first + 1;
    bool cancelled = false;
    std::optional<TPrintBarForm> progress;
    if (showProgress) {
        progress.emplace(sheets, [&] { cancelled = true; });
        progress->SetDisplayText("Печать документа ............");
    }
    if (!printer.begin())
        return Outcome::Failed;

    printing::Surface surface = printer.surface();
    bool fitted = true;
    for (int sheet = 1; sheet <= sheets && !cancelled; ++sheet) {
        // The first sheet is there after begin(), so a new one is asked for from the second on.
        if (sheet > 1 && !printer.newPage())
            return Outcome::Failed;
        // With &= the page is drawn even after an earlier one was clipped; clipping changes the
        // outcome but does not stop the job.
        fitted &= PrintPage(pages.Get(range.first + sheet - 1), sheet, pages.GetCount(), surface);
        if (progress)
            progress->UpdateBar(sheet);
    }
    // A cancelled job also gets here and is ended properly, so it does not count as failed.
    if (!printer.end())
        return Outcome::Failed;
    return fitted ? Outcome::Printed : Outcome::Clipped;
}

}  // namespace

bool PrintPage(const TMWPageList& page, int number, int total, printing::Surface& surface)
{
    PagePainter painter(surface, number, total);
    for (const TMWPrintCommand& command : page.commands)
        guarded(kCommandFailures[command.index()], [&] { std::visit(painter, command); });
    return !painter.outOfPage();
}

void PrintFromPreview(const TMWPages& pages, const JobOptions& options)
{
    printing::Printer printer(options.title, pages.paper);
    const auto range =
        options.showPrintDialog ? printer.ask(pages.GetCount()) : printing::PageRange{1, pages.GetCount()};
    // No range came back from the dialog, so the job ends without a message.
    if (!range)
        return;

    const Outcome outcome = printRange(printer, pages, *range, options.showProgress);
    if (outcome == Outcome::Failed) {
        wxf::wxfErrorMessage(kOutputFailure);
    } else if (outcome == Outcome::Clipped) {
        wxf::wxfShowMessage("Некоторая информация вышла за границы страницы и не была напечатана!\n"
                            "Используйте больший размер бумаги или измените настройки принтера."_dos);
    }
}

}  // namespace docdesk
