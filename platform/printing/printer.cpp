/*
 * Drives one print job through Qt: the constructor settles the output and the paper, ask() the
 * pages, begin() opens the painter, surface() and newPage() serve the sheets, and end() closes the
 * job. The capture is looked up afresh in the constructor, in ask() and in end(), so it must span
 * the whole job to redirect it, replace the dialog and count it.
 */
#include "platform/printing/printer.h"

#include "platform/printing/pdf_capture.h"
#include "platform/ui/dialog.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace printing {
namespace {

QPageSize pageSizeOf(PaperSizes size)
{
    if (size == PaperSizes::A4)
        return QPageSize(QPageSize::A4);
    return QPageSize(size == PaperSizes::Letter ? QPageSize::Letter : QPageSize::Legal);
}

}  // namespace

Printer::Printer(const QString& title, PaperSetup paper)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), painter_(std::make_unique<QPainter>())
{
    if (const PdfCapture* capture = PdfCapture::current()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(capture->file()));
    }
    // The print dialog proposes a file of this name for a printout to a file, so it must not name a folder.
    printer_->setDocName(QString(title).replace('/', '-'));
    printer_->setPageSize(pageSizeOf(paper.size));
    printer_->setPageOrientation(paper.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

Printer::~Printer() = default;

std::optional<PageRange> Printer::ask(int pageCount)
{
    PageRange range{1, pageCount};
    if (const PdfCapture* capture = PdfCapture::current()) {
        range = capture->options().pages.value_or(range);
    } else {
        QPrintDialog dialog(printer_.get(), ui::dialogParent());
        dialog.setMinMax(1, pageCount);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // A first page of 0 means that no range was entered, and the whole document stays chosen.
        if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() != 0)
            range = {printer_->fromPage(), printer_->toPage()};
    }
    // The last page is clamped from the clamped first one, so the range is never reversed: of 5
    // pages, 4 to 2 becomes 4 to 4, and 7 to 9 becomes 5 to 5. The page count must be at least 1.
    const int first = std::clamp(range.first, 1, pageCount);
    return PageRange{first, std::clamp(range.last, first, pageCount)};
}

bool Printer::begin()
{
    // Puts the painter's origin at the sheet's corner instead of the margins, as Surface measures
    // from there.
    printer_->setFullPage(true);
    return painter_->begin(printer_.get());
}

Surface Printer::surface()
{
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Inch);
    return {*painter_, static_cast<double>(printer_->resolution()), layout.fullRect().size(), layout.minimumMargins()};
}

bool Printer::newPage()
{
    return printer_->newPage();
}

bool Printer::end()
{
    const bool done = painter_->end() && printer_->printerState() != QPrinter::Error;
    if (PdfCapture* capture = PdfCapture::current(); capture && done)
        capture->countJob();
    return done;
}

}  // namespace printing
