#pragma once

#include "documents/printing/engine/bounded_stack.h"
#include "documents/printing/engine/job_options.h"
#include "documents/printing/engine/pages.h"
#include "platform/os/encoding.h"

#include <memory>

namespace docdesk {

class TPrintBarForm;

/// Print forms and printer.ini have always been laid out with this rounding.
inline constexpr double kInchesPerCentimetre = 0.394;

inline constexpr QSizeF kDefaultPageSize{8.5, 11};

/// For a region that reaches down to the margin.
inline constexpr double kNoRegionHeight = -1;

enum class CoordOffsetType { CO_ABS, CO_REL, CO_DEL };

/// A position, from the margin (CO_ABS), the region (CO_REL) or the cursor (CO_DEL).
struct TCoordinate {
    CoordOffsetType mode = CoordOffsetType::CO_REL;
    bool fromFarEdge = false;
    bool addLineHeight = false;
    double value = 0;
};

/// Records a print job page by page, then shows or prints it. Measures are inches, and positions count from the corner
/// of the margins. Outside Start() and Quit() nothing is recorded.
class TPrintObject2 {
public:
    /// Given the font's line height, returns the one to use.
    using LineHeightHook = std::function<double(double height)>;

    explicit TPrintObject2(JobOptions options = {});
    ~TPrintObject2();

    [[nodiscard]] JobOptions& options() { return options_; }
    [[nodiscard]] const TMWPages& pages() const { return pages_; }

    void Start();

    /// Ends the job in the modal preview, or on the printer.
    void Quit();

    /// Ends the job without output.
    void Abort();

    [[nodiscard]] bool isActive() const { return !pages_.pages.empty(); }

    /// Opens the progress window, if the options ask for one.
    void SetProgressMax(int maximum);

    /// The user may cancel meanwhile: ask isActive() afterwards.
    void UpdateBar(int position);

    void SetPaperSize(printing::PaperSizes size) { pages_.paper.size = size; }
    void SetOrientation(printing::Orientation orientation) { pages_.paper.orientation = orientation; }

    /// The upright sheet that the job is laid out on and previewed on, whatever the paper.
    void SetPageSize(QSizeF size);

    /// Margins that leave no room count as none. The cursor goes to the top of the page.
    void SetMargins(QMarginsF margins);

    /// The region starts at the cursor's Y.
    void SetRegion(double x, double height);

    [[nodiscard]] double GetRealPosX(const TCoordinate& coordinate) const;
    [[nodiscard]] double GetRealPosY(const TCoordinate& coordinate) const;

    [[nodiscard]] double GetXPosition() const { return cursor_.x(); }
    [[nodiscard]] double GetYPosition() const { return cursor_.y(); }
    void SetXPosition(double x) { cursor_.setX(x); }
    void SetYPosition(double y);
    void SetTopOfPage() { cursor_ = {}; }
    void SaveCurrentY() { savedY_.push(cursor_.y()); }
    void RestoreCurrentY() { cursor_.setY(savedY_.pop().value_or(cursor_.y())); }

    void SetAutoPaging(bool on) { automaticPaging_ = on; }
    void NextLine();
    void NewPage();

    /// Whether nothing has happened since the last NewPage().
    [[nodiscard]] bool isPageFresh() const { return pageFresh_; }

    void SetLineHeightHook(LineHeightHook hook) { lineHeightHook_ = std::move(hook); }
    [[nodiscard]] double GetLineHeightInches() const;
    [[nodiscard]] int GetLinesPerPage() const;
    [[nodiscard]] int GetLinesLeft() const;
    [[nodiscard]] int GetColumnsPerLine() const;

    /// A block that reaches below the page is taken off it again, and CheckBack() says so once: the caller then repeats
    /// the block on a new page. One that began at the top of an empty page would gain nothing, and runs on.
    void BlockStart();
    void BlockEnd() { blockStart_.reset(); }
    [[nodiscard]] bool CheckBack() { return std::exchange(blockOverflow_, false); }

    void SetFontInformation(const printing::Font& font) { font_ = font; }
    [[nodiscard]] const printing::Font& CurrentFont() const { return font_; }
    void SaveCurrentFont() { savedFonts_.push(font_); }
    void RestoreCurrentFont() { font_ = savedFonts_.pop().value_or(font_); }

    /// When on, Y is the bottom of a text rather than its top.
    void FSetACMode(bool on) { acMode_ = on; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    [[nodiscard]] double GetTextWidthInches(const WinText& text) const;
    void WriteLine(const WinText& text) { write(decode(text)); }

    /// Writes cp866 frame characters, which the Windows code page lacks.
    void WriteFrame(std::string_view characters);

    /// Writes as much of the text from `start` as fits between the cursor and `right`; returns where it stopped.
    std::size_t WriteLineField(double right, Alignment alignment, const WinText& text, std::size_t start = 0);

    /// Numbers the current page and those after it; an empty format stops that.
    /// False, after a message, for a format that formatPageNumber refuses.
    bool SetPageNumberInformation(double y, const WinText& format, Alignment alignment, bool showTotal,
                                  const printing::Font& font);

    // The width is in pixels. Neither moves the cursor.
    void DrawLine(const QLineF& line, int width);
    void DrawLineTo(QPointF end, int width) { DrawLine({cursor_, end}, width); }

    /// The box counts from the corner of the sheet. The cursor goes to its far corner.
    void PrintGraphic(const QRectF& box, const QImage& picture);

private:
    [[nodiscard]] QSizeF printableSize() const { return pages_.turned(pageSize_).shrunkBy(margins_); }
    [[nodiscard]] QString decode(const WinText& text) const;
    void write(const QString& text);
    void record(TMWPrintCommand command);
    bool withdrawBlock();
    void leavePage();
    void notify(const std::function<void()>& handler);

    JobOptions options_;
    TMWPages pages_;
    std::unique_ptr<TPrintBarForm> progress_;

    QSizeF pageSize_ = kDefaultPageSize;
    QMarginsF margins_;
    QPointF regionOrigin_;
    double regionHeight_ = kNoRegionHeight;
    QPointF cursor_;
    BoundedStack<double> savedY_;
    bool automaticPaging_ = false;
    bool pageFresh_ = false;

    printing::Font font_;
    BoundedStack<printing::Font> savedFonts_;
    LineHeightHook lineHeightHook_;
    bool acMode_ = false;
    bool transparent_ = true;
    std::optional<TMWPageNumber> pageNumber_;

    std::optional<std::size_t> blockStart_;  // the commands before a block that can still move
    bool blockOverflow_ = false;
};

}  // namespace docdesk
