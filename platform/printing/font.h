#pragma once

// Text is measured once, in inches and apart from any device, so that the preview and the paper agree.

#include <QString>

class QFont;

namespace printing {

struct Font {
    static constexpr int kSymbolCharset = 2;
    static constexpr int kCyrillicCharset = 204;

    QString name = "Times New Roman";
    int size = 10;  ///< Points.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = kCyrillicCharset;
};

/// What print forms and settings call a pixel, on any device.
inline constexpr double kInchesPerPixel = 1.0 / 96;

/// Fonts are made at this resolution and scaled by the painter.
inline constexpr double kReferenceUnitsPerInch = 1440;

/// The installed font that stands for the named one, sized in reference units.
[[nodiscard]] QFont referenceFont(const Font& font);

[[nodiscard]] double textWidth(const Font& font, const QString& text);
[[nodiscard]] double textHeight(const Font& font);

/// How many characters from the start of the text fit into the width.
[[nodiscard]] qsizetype fittingLength(const Font& font, QStringView text, double width);

}  // namespace printing
