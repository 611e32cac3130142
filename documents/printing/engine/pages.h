#pragma once

// What a print job records. Every command carries all that it needs, so a page comes out the same whichever pages
// were shown before it. Measures are inches; positions count from the corner of the command's margins.

#include "platform/printing/font.h"
#include "platform/printing/paper.h"

#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <variant>
#include <vector>

namespace docdesk {

enum class Alignment { Left = 0, Centre = 1, Right = 2 };

struct TMWText {
    QMarginsF margins;
    QPointF topLeft;
    printing::Font font;
    QString text;
    bool opaque = false;
};

struct TMWLine {
    QMarginsF margins;
    QLineF line;
    int width = 1;  ///< Pixels.
};

/// Pictures count from the corner of the sheet.
struct TMWGraphic {
    QRectF box;
    QImage picture;
};

/// Only a request: the number and the total are not known until the page is shown.
struct TMWPageNumber {
    QMarginsF margins;
    double y = 0;
    QString format;
    Alignment alignment = Alignment::Left;
    bool showTotal = true;
    printing::Font font;
};

using TMWPrintCommand = std::variant<TMWText, TMWLine, TMWGraphic, TMWPageNumber>;

struct TMWPageList {
    QSizeF size;  ///< Of the preview's sheet, upright.
    std::vector<TMWPrintCommand> commands;
};

/// The pages of one job, which has one paper and one orientation.
struct TMWPages {
    std::vector<TMWPageList> pages;
    printing::PaperSetup paper;

    [[nodiscard]] int GetCount() const { return static_cast<int>(pages.size()); }

    /// Counts from 1.
    [[nodiscard]] const TMWPageList& Get(int number) const { return pages.at(number - 1); }

    [[nodiscard]] QSizeF turned(QSizeF upright) const
    {
        return paper.orientation == printing::Orientation::Landscape ? upright.transposed() : upright;
    }
};

}  // namespace docdesk
