#pragma once

#include "platform/printing/paper.h"

#include <optional>
#include <string>

namespace printing {

struct CaptureOptions {
    bool skipPreview = true;
    std::optional<PageRange> pages;  ///< What the print dialog would answer; by default all.
};

/// While it lives, every print job of the process goes into one PDF file, without the print dialog.
/// Each job replaces the one before.
class PdfCapture {
public:
    /// The path is the real one, in UTF-8.
    explicit PdfCapture(std::string file, CaptureOptions options = {});
    ~PdfCapture();
    PdfCapture(const PdfCapture&) = delete;
    PdfCapture& operator=(const PdfCapture&) = delete;

    /// The innermost one, or null.
    [[nodiscard]] static PdfCapture* current();

    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const CaptureOptions& options() const { return options_; }

    /// How many jobs were printed to their end.
    [[nodiscard]] int jobs() const { return jobs_; }
    void countJob() { ++jobs_; }

private:
    std::string file_;
    CaptureOptions options_;
    PdfCapture* previous_;
    int jobs_ = 0;
};

/// Whether a finished job is to be printed at once although it asks for a preview.
[[nodiscard]] bool skipsPreview();

}  // namespace printing
