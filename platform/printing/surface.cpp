/*
 * Turns measures in inches into painter calls, each of which sets the transformation it needs and
 * so does not depend on the call before. Text is scaled from reference units and pictures from
 * inches, while lines are drawn in device pixels.
 */
#include "platform/printing/surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace printing {

Surface::Surface(QPainter& painter, double pixelsPerInch, QSizeF size, QMarginsF unprintable)
    : painter_(painter), pixelsPerInch_(pixelsPerInch), size_(size), unprintable_(unprintable)
{
    painter_.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                            QPainter::LosslessImageRendering);
}

void Surface::drawText(QPointF topLeft, const Font& font, const QString& text, bool opaque)
{
    const double scale = pixelsPerInch_ / kReferenceUnitsPerInch;
    const QFont reference = referenceFont(font);
    painter_.setTransform(QTransform::fromScale(scale, scale));
    painter_.setFont(reference);
    painter_.setPen(Qt::black);
    painter_.setBackground(Qt::white);
    painter_.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    // The painter wants the baseline, so the ascent is added to the top edge.
    painter_.drawText(topLeft * kReferenceUnitsPerInch + QPointF(0, QFontMetricsF(reference).ascent()), text);
}

void Surface::drawLine(const QLineF& line, int widthInPixels)
{
    // At 600 pixels per inch, width 1 is 6.25 and drawn as 6; at 30 it is 0.31, rounds to 0 and is
    // raised to 1.
    const double width = std::round(std::max(widthInPixels, 1) * kInchesPerPixel * pixelsPerInch_);
    painter_.resetTransform();
    painter_.setPen(QPen(Qt::black, std::max(width, 1.0)));
    painter_.drawLine(QLineF(line.p1() * pixelsPerInch_, line.p2() * pixelsPerInch_));
}

void Surface::drawPicture(const QRectF& box, const QImage& picture)
{
    painter_.setTransform(QTransform::fromScale(pixelsPerInch_, pixelsPerInch_));
    painter_.drawImage(box, picture);
}

}  // namespace printing
