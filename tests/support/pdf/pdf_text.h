#pragma once

// What was printed, as poppler's pdftotext reads it back. Texts are UTF-8, and measures inches from the sheet's corner.

#include <string>
#include <vector>

namespace test {

struct PdfWord {
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;

    /// The first such word. Its absence fails the test.
    [[nodiscard]] PdfWord word(const std::string& text) const;

    /// The words with a blank between them.
    [[nodiscard]] std::string text() const;
};

/// A file that cannot be read fails the test.
[[nodiscard]] std::vector<PdfPage> pdfPages(const std::string& path);

/// The text of each page.
[[nodiscard]] std::vector<std::string> pdfTexts(const std::string& path);

/// The document's title, as poppler's pdfinfo reads it.
[[nodiscard]] std::string pdfTitle(const std::string& path);

}  // namespace test
