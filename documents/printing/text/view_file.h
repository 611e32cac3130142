#pragma once

#include "documents/printing/engine/print_engine.h"
#include "documents/printing/text/printer_commands.h"

namespace docdesk {

/// Prints one cp866 text, with printer commands between backquotes, into a running job.
class ViewFile {
public:
    /// Applies the command "DEFAULT".
    ViewFile(TPrintObject2& engine, PrinterCommands commands);
    ~ViewFile();
    ViewFile(const ViewFile&) = delete;
    ViewFile& operator=(const ViewFile&) = delete;

    /// Whether the commands so far ask for a progress window.
    [[nodiscard]] bool showsBar() const { return showBar_; }

    /// Stops early when the job is aborted.
    void print(std::string_view text);

private:
    void printLine(std::string_view line);
    void printRuns(std::string_view text);
    void startPendingPage();
    void returnToIndent();

    void applyCommand(std::string_view command);
    void applyKey(std::string_view key, std::string_view value);
    bool applyFontKey(std::string_view key, std::string_view value);
    bool applyPageKey(std::string_view key, double inches);
    void applyLayout();
    void applyPageNumbers();

    TPrintObject2& engine_;
    PrinterCommands commands_;

    printing::Font textFont_{.name = "Courier New"};
    printing::Font frameFont_{.name = "Courier New"};
    printing::Font numberFont_{.name = "Courier New"};
    printing::Font* selectedFont_ = nullptr;

    WinText numberFormat_;
    Alignment numberAlignment_ = Alignment::Left;
    bool showTotal_ = false;

    QSizeF pageSize_ = kDefaultPageSize;
    QMarginsF margins_{0.6, 0.4, 0.4, 0.8};
    int lineHeight_ = 0;   // pixels; 0 for the font's own
    int heightDelta_ = 0;  // pixels
    bool showBar_ = false;
    bool pageEndPending_ = false;
    bool layoutApplied_ = false;
};

}  // namespace docdesk
