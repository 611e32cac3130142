#pragma once

#include "platform/printing/paper.h"
#include "platform/printing/surface.h"

#include <memory>
#include <optional>

class QPrinter;

namespace printing {

/// One job on one of the system's printers, or into a PDF file.
class Printer {
public:
    Printer(const QString& title, PaperSetup paper);
    ~Printer();

    /// Lets the user choose the printer, the paper and the pages. Nothing when cancelled.
    [[nodiscard]] std::optional<PageRange> ask(int pageCount);

    /// Starts the first sheet. False when the printer or the file is not to be had.
    [[nodiscard]] bool begin();

    /// Valid between begin() and end().
    [[nodiscard]] Surface surface();

    [[nodiscard]] bool newPage();
    [[nodiscard]] bool end();

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace printing
