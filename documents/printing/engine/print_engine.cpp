/*
 * Records a print job as pages of drawing commands and hands them to the preview or the printer at
 * the end. Start opens the first page, the writing calls add commands to the last page at a shared
 * cursor, and Quit finishes that page and outputs the job. A block begun with BlockStart can be
 * withdrawn when it overflows, which takes the place of the page break.
 */
#include "documents/printing/engine/print_engine.h"

#include "documents/printing/engine/guarded.h"
#include "documents/printing/engine/progress_window.h"
#include "documents/printing/engine/replay.h"
#include "documents/printing/engine/text_layout.h"
#include "documents/printing/preview/preview_form.h"
#include "platform/printing/pdf_capture.h"
#include "platform/ui/text.h"

namespace docdesk {
namespace {

// A printed text can set the page size, and the preview makes a picture of the page.
constexpr QSizeF kSmallestPage{1, 1};
constexpr QSizeF kLargestPage{50, 50};

}  // namespace

TPrintObject2::TPrintObject2(JobOptions options) : options_(std::move(options)) {}

TPrintObject2::~TPrintObject2() = default;

void TPrintObject2::Start()
{
    Abort();
    pages_.pages.push_back({pageSize_});
    acMode_ = false;
    pageFresh_ = false;
    blockOverflow_ = false;
    SetTopOfPage();
    // After SetTopOfPage, because the region takes its origin from the cursor.
    SetRegion(0, kNoRegionHeight);
}

void TPrintObject2::Quit()
{
    // This runs the page's last handler, which may fail or abort the job. A failure is reported
    // and the pages are still output; after an abort isActive stops that.
    guarded("Ошибка формирования последней страницы."_dos, [this] { leavePage(); });
    progress_.reset();
    if (isActive()) {
        guarded(kOutputFailure, [this] {
            if (options_.preview && !printing::skipsPreview())
                ShowPreview(pages_, options_);
            else
                PrintFromPreview(pages_, options_);
        });
    }
    Abort();
}

void TPrintObject2::Abort()
{
    progress_.reset();
    pageNumber_.reset();
    blockStart_.reset();
    pages_.pages.clear();
}

void TPrintObject2::SetProgressMax(int maximum)
{
    if (progress_) {
        progress_->SetMaximum(maximum);
    } else if (isActive() && options_.showProgress) {
        progress_ = std::make_unique<TPrintBarForm>(maximum, options_.showCancelBtn ? options_.onCancel : nullptr);
        progress_->SetDisplayText("Формирование документа............");
    }
}

void TPrintObject2::UpdateBar(int position)
{
    if (progress_)
        progress_->UpdateBar(position);
}

void TPrintObject2::SetPageSize(QSizeF size)
{
    // Each side is limited on its own: 0.5 by 60 inches becomes 1 by 50.
    pageSize_ = size.expandedTo(kSmallestPage).boundedTo(kLargestPage);
    if (isActive())
        pages_.pages.back().size = pageSize_;
}

void TPrintObject2::SetMargins(QMarginsF margins)
{
    const QSizeF page = pages_.turned(pageSize_);
    // Margins that leave no room are dropped in pairs: on a page 8 inches wide, 5 and 4 make 9, so
    // both become 0.
    if (margins.left() + margins.right() > page.width())
        margins = {0, margins.top(), 0, margins.bottom()};
    if (margins.top() + margins.bottom() >= page.height())
        margins = {margins.left(), 0, margins.right(), 0};
    // The operator takes the larger of each pair, so a negative margin becomes 0.
    margins_ = margins | QMarginsF();
    SetTopOfPage();
}

void TPrintObject2::SetRegion(double x, double height)
{
    regionOrigin_ = {x, cursor_.y()};
    regionHeight_ = height;
}

double TPrintObject2::GetRealPosX(const TCoordinate& coordinate) const
{
    if (coordinate.fromFarEdge)
        return printableSize().width() + coordinate.value;
    if (coordinate.mode == CoordOffsetType::CO_ABS)
        return coordinate.value;
    return (coordinate.mode == CoordOffsetType::CO_REL ? regionOrigin_ : cursor_).x() + coordinate.value;
}

double TPrintObject2::GetRealPosY(const TCoordinate& coordinate) const
{
    const double bottom = printableSize().height();
    double y = cursor_.y();
    switch (coordinate.mode) {
    case CoordOffsetType::CO_ABS:
        y = (coordinate.fromFarEdge ? bottom : 0) + coordinate.value;
        break;
    case CoordOffsetType::CO_REL: {
        // A negative height leaves the region open down to the page's bottom. With the region at 2
        // and a height of 3, -0.5 from the far edge gives 4.5.
        const double regionBottom = regionHeight_ >= 0 ? regionOrigin_.y() + regionHeight_ : bottom;
        y = (coordinate.fromFarEdge ? regionBottom : regionOrigin_.y()) + coordinate.value;
        break;
    }
    case CoordOffsetType::CO_DEL:
        y += coordinate.fromFarEdge ? 0 : coordinate.value;
        break;
    }
    return coordinate.addLineHeight ? y + GetLineHeightInches() : y;
}

void TPrintObject2::SetYPosition(double y)
{
    if (y <= printableSize().height() || !withdrawBlock())
        cursor_.setY(y);
}

void TPrintObject2::NextLine()
{
    const double height = GetLineHeightInches();
    pageFresh_ = false;
    cursor_ = {0, cursor_.y() + height};
    // The cursor already stands on the next line, so this asks whether that line fits: at 9.9 on a
    // page of 10, a height of 0.2 reaches 10.1 and breaks.
    if (automaticPaging_ && cursor_.y() + height > printableSize().height() && !withdrawBlock())
        NewPage();
}

void TPrintObject2::NewPage()
{
    leavePage();
    if (!isActive())
        return;
    pages_.pages.push_back({pageSize_});
    pageFresh_ = true;
    blockStart_.reset();
    SetTopOfPage();
    notify(options_.afterNewPage);
    SetTopOfPage();
}

void TPrintObject2::leavePage()
{
    if (!isActive())
        return;
    // Margins may have changed since the number was set up, so each page takes those in force when
    // it ends.
    if (pageNumber_) {
        pageNumber_->margins = margins_;
        record(*pageNumber_);
    }
    notify(options_.onNewPage);
}

/// A handler writes a page's head or foot, which must not start yet another page.
void TPrintObject2::notify(const std::function<void()>& handler)
{
    if (!handler)
        return;
    const bool paging = std::exchange(automaticPaging_, false);
    handler();
    automaticPaging_ = paging;
}

double TPrintObject2::GetLineHeightInches() const
{
    const double height = printing::textHeight(font_);
    // At least a pixel, because line counts divide by this height and NextLine relies on it to
    // advance.
    return lineHeightHook_ ? std::max(lineHeightHook_(height), printing::kInchesPerPixel) : height;
}

int TPrintObject2::GetLinesPerPage() const
{
    return static_cast<int>(printableSize().height() / GetLineHeightInches());
}

int TPrintObject2::GetLinesLeft() const
{
    return static_cast<int>(std::max(printableSize().height() - cursor_.y(), 0.0) / GetLineHeightInches());
}

int TPrintObject2::GetColumnsPerLine() const
{
    return static_cast<int>(printableSize().width() / GetTextWidthInches("B"_win));
}

void TPrintObject2::BlockStart()
{
    blockStart_.reset();
    // A block at the top of an empty page is not tracked: withdrawing it would gain no room, so it
    // runs on over page breaks instead.
    if (isActive() && (cursor_.y() > 0 || !pages_.pages.back().commands.empty()))
        blockStart_ = pages_.pages.back().commands.size();
}

bool TPrintObject2::withdrawBlock()
{
    if (!blockStart_)
        return false;
    // Drops what was recorded since BlockStart: with 12 commands then and 15 now, the last three
    // go. Clearing the start lets a second overflow break the page normally.
    pages_.pages.back().commands.resize(*std::exchange(blockStart_, std::nullopt));
    blockOverflow_ = true;
    return true;
}

/// One character for each byte, so that positions in the text mean the same before and after.
QString TPrintObject2::decode(const WinText& text) const
{
    QString result =
        font_.charset == printing::Font::kSymbolCharset ? ui::fromCp866(text.bytes()) : ui::toQString(text);
    std::ranges::replace_if(
        result, [](QChar character) { return character.category() == QChar::Other_Control; }, QChar(' '));
    return result;
}

double TPrintObject2::GetTextWidthInches(const WinText& text) const
{
    return printing::textWidth(font_, decode(text));
}

void TPrintObject2::WriteFrame(std::string_view characters)
{
    write(ui::fromCp866(characters));
}

void TPrintObject2::write(const QString& text)
{
    // With acMode_ set the cursor marks the bottom of the line, while a command stores the top: 3
    // inches less a height of 0.2 gives 2.8.
    const QPointF topLeft = cursor_ - QPointF(0, acMode_ ? GetLineHeightInches() : 0);
    record(TMWText{margins_, topLeft, font_, text, !transparent_});
    cursor_.rx() += printing::textWidth(font_, text);
}

// Writes what fits up to the right edge and returns where the rest begins, for the next call's
// start. An unchanged start means that no text was consumed.
std::size_t TPrintObject2::WriteLineField(double right, Alignment alignment, const WinText& text, std::size_t start)
{
    const double width = right - cursor_.x();
    if (!isActive() || width <= 0 || start >= text.size())
        return start;
    const FieldPiece piece = fitField(font_, decode(text).mid(static_cast<qsizetype>(start)), width, alignment);
    cursor_.rx() += piece.offset;
    write(piece.text);
    return start + piece.text.size();
}

bool TPrintObject2::SetPageNumberInformation(double y, const WinText& format, Alignment alignment, bool showTotal,
                                             const printing::Font& font)
{
    // Cleared first, so a rejected format leaves the pages without numbers instead of with the
    // former ones.
    pageNumber_.reset();
    const QString text = ui::toQString(format);
    if (!formatPageNumber(text, 1)) {
        wxf::wxfErrorMessage("Ошибка формирования номеров страниц."_dos);
        return false;
    }
    if (!text.isEmpty())
        pageNumber_ = {margins_, y, text, alignment, showTotal, font};
    return true;
}

void TPrintObject2::DrawLine(const QLineF& line, int width)
{
    // In either start coordinate this stands for the cursor's: from (-1, 2) with the cursor at
    // (1.5, 4), the line starts at (1.5, 2). The end is taken as given, and the cursor stays.
    constexpr double kAtCursor = -1;
    const QPointF start(line.x1() == kAtCursor ? cursor_.x() : line.x1(),
                        line.y1() == kAtCursor ? cursor_.y() : line.y1());
    record(TMWLine{margins_, {start, line.p2()}, width});
}

void TPrintObject2::PrintGraphic(const QRectF& box, const QImage& picture)
{
    record(TMWGraphic{box, picture});
    cursor_ = box.bottomRight();
}

void TPrintObject2::record(TMWPrintCommand command)
{
    if (!isActive())
        return;
    pages_.pages.back().commands.push_back(std::move(command));
    pageFresh_ = false;
}

}  // namespace docdesk
