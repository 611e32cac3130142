#pragma once

#include "platform/printing/font.h"

#include <QMarginsF>
#include <QRectF>

class QImage;
class QLineF;
class QPainter;

namespace printing {

/// One sheet to draw on, be it paper or a picture of it. Measures are inches from the sheet's top left corner.
class Surface {
public:
    /// Takes over the painter's transformation.
    Surface(QPainter& painter, double pixelsPerInch, QSizeF size, QMarginsF unprintable = {});

    [[nodiscard]] QSizeF size() const { return size_; }
    [[nodiscard]] QMarginsF unprintable() const { return unprintable_; }

    /// An opaque text first whitens its place.
    void drawText(QPointF topLeft, const Font& font, const QString& text, bool opaque = false);

    /// However small the scale, the line stays visible.
    void drawLine(const QLineF& line, int widthInPixels);

    void drawPicture(const QRectF& box, const QImage& picture);

private:
    QPainter& painter_;
    double pixelsPerInch_;
    QSizeF size_;
    QMarginsF unprintable_;
};

}  // namespace printing
