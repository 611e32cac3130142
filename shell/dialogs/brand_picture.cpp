/*
 * Paints one picture in code and shows it in two windows, the splash and the about box. Both fix
 * their size to the picture's and call the same painting function, which works from back to front:
 * gradient, waves, badge, text. The splash also watches its events so that it can hide behind no
 * dialog's back but before it.
 */
#include "shell/dialogs/brand_picture.h"

#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace shell {
namespace {

constexpr int kAboutHelpTopic = 21;

// The baselines and the badge place below are plain pixels chosen within this size. Nothing
// scales, so change them together.
constexpr QSize kPictureSize(410, 300);
constexpr int kMargin = 32;
constexpr QColor kDeepBlue(0x14, 0x2b, 0x4d);
constexpr QColor kSeaBlue(0x1f, 0x6f, 0x9e);
constexpr QColor kPaleBlue(0xcf, 0xe4, 0xf5);

/// Fine interlaced waves, like the security print of a banknote.
void drawGuilloche(QPainter& painter)
{
    constexpr int kStrands = 14;
    painter.setPen(QPen(QColor(255, 255, 255, 38), 0.8));
    for (int strand = 0; strand < kStrands; ++strand) {
        const double phase = 2 * std::numbers::pi * strand / kStrands;
        // The strands are spread over one full turn, so strand 7 of 14 mirrors strand 0. The swing
        // grows from 6 pixels at the left edge to about 51 at the right (6 + 0.11 * 410), while
        // the middle line climbs from 96 to about 63.
        QPolygonF wave;
        for (int x = 0; x <= kPictureSize.width(); x += 2)
            wave << QPointF(x, 96 - 0.08 * x + (6 + 0.11 * x) * std::sin(x / 46.0 + phase));
        painter.drawPolyline(wave);
    }
}

void drawLine(QPainter& painter, int baseline, int pixelSize, QFont::Weight weight, QColor color, const QString& text)
{
    // Starts from the painter's font to keep its family. The font and pen stay set afterwards, so
    // each call sets both.
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(kMargin, baseline, text);
}

void drawPicture(QWidget& window)
{
    QPainter painter(&window);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, kPictureSize.height(), kPictureSize.width(), 0);
    sky.setStops({{0, kDeepBlue}, {1, kSeaBlue}});
    painter.fillRect(window.rect(), sky);
    drawGuilloche(painter);

    const QRect badge(kMargin, 56, 76, 76);
    // Without this the pen left by the waves would outline the badge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(badge, 16, 16);
    ui::icon("program").paint(&painter, badge.adjusted(10, 10, -10, -10));

    drawLine(painter, 196, 40, QFont::Bold, Qt::white, "Финдеск");
    drawLine(painter, 226, 15, QFont::Normal, kPaleBlue, "Платежи и переписка с вашим банком");
    drawLine(painter, 270, 13, QFont::Normal, kPaleBlue, "Версия 5.00");
}

}  // namespace

TFirstWindow::TFirstWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle("Финдеск 5.00");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kPictureSize);
    // Needs the fixed size set above, since rect() gives the half width and height to step back
    // from the centre.
    move(screen()->availableGeometry().center() - rect().center());
}

bool TFirstWindow::event(QEvent* event)
{
    // Qt sends this when a modal dialog blocks the window. Hiding keeps the splash from covering
    // that dialog.
    if (event->type() == QEvent::WindowBlocked)
        hide();
    return QWidget::event(event);
}

void TFirstWindow::paintEvent(QPaintEvent* /*event*/)
{
    drawPicture(*this);
}

TAboutBox::TAboutBox() : QDialog(ui::dialogParent())
{
    setWindowTitle("О программе");
    ui::setHelpTopic(*this, kAboutHelpTopic);
    setFixedSize(kPictureSize);
}

void TAboutBox::paintEvent(QPaintEvent* /*event*/)
{
    drawPicture(*this);
}

}  // namespace shell
