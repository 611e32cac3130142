/*
 * Draws the passive parts of a form: captions, panels, group boxes, lines and simple shapes.
 * Constructors turn the design into Qt settings, while bevels and shapes read it again on each
 * paint. Labels and panels pass their captions through Captioned::setView at construction and
 * later, so the text is treated alike both times; group boxes set their title directly. Panel
 * outlines and bevels share one line colour, taken from the widget's palette.
 */
#include "formplayer/controls/decorations.h"

#include "formplayer/controls/appearance.h"
#include "platform/ui/text.h"

#include <QPainter>
#include <QRegularExpression>

namespace formdesk {
namespace {

QColor lineColour(const QWidget& widget)
{
    return widget.palette().window().color().darker(122);
}

QColor colourOr(const Value& value, const QColor& otherwise)
{
    const QColor colour = colourOf(value);
    return colour.isValid() ? colour : otherwise;
}

// Falls back only when the property holds no integer.
int numberOr(const Value& value, int otherwise)
{
    return value.as<std::int64_t>() ? value.number() : otherwise;
}

}  // namespace

Captioned::Captioned(const Component& component, QWidget& parent) : Wrapper(component, parent)
{
    setTextFormat(Qt::PlainText);
    setIndent(0);
    Captioned::setView(design["Caption"].text(), wxf::ViewText::Value);
}

// A doubled mark shrinks to one, so A&&B shows as A&B, and a mark before a space stays. getView
// returns the text as shown, without the removed characters.
void Captioned::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    // A label hides the mark of its hot letter only when it has a control to focus.
    static const QRegularExpression kHotLetter("&(\\S)");
    QString caption = ui::toQString(text).remove('\r');
    if (design["FocusControl"].identifier().empty() && !isSwitchedOff(design, "ShowAccelChar"))
        caption.replace(kHotLetter, "\\1");
    setText(caption);
}

WinText Captioned::getView(wxf::ListRow /*row*/)
{
    return ui::toWin(text());
}

TLabel::TLabel(const Component& component, QWidget& parent) : Captioned(component, parent)
{
    const std::string_view layout = design["Layout"].identifier();
    const auto vertical = layout == "tlCenter"   ? Qt::AlignVCenter
                          : layout == "tlBottom" ? Qt::AlignBottom
                                                 : Qt::AlignTop;
    setAlignment(alignmentOf(design) | vertical);
    setWordWrap(design["WordWrap"].flag());
}

// Grows the label to fit its text but never shrinks it. With word wrap the width is kept and only
// the height can grow.
void TLabel::showEvent(QShowEvent* /*event*/)
{
    if (isSwitchedOff(design, "AutoSize"))
        return;
    const QSize needed = size().expandedTo(wordWrap() ? QSize(width(), heightForWidth(width())) : sizeHint());
    // Growth moves a right-aligned label left to keep its right edge: x 100, width 40 and a needed
    // width of 55 give x 85, still ending at 140.
    const int growth = needed.width() - width();
    setGeometry({{alignment() & Qt::AlignRight ? x() - growth : x(), y()}, needed});
}

CPanel::CPanel(const Component& component, QWidget& parent) : Captioned(component, parent)
{
    setAlignment(alignmentOf(design, Qt::AlignHCenter) | Qt::AlignVCenter);
    const std::string_view inner = design["BevelInner"].identifier();
    // An empty BevelOuter counts as a bevel, an empty BevelInner does not.
    const int bevels = (design["BevelOuter"].identifier() != "bvNone") + (!inner.empty() && inner != "bvNone");
    outlined_ = bevels > 0 || design["BorderStyle"].identifier() == "bsSingle";
    // Two bevels of width 2 and a border of 3 keep the caption 7 pixels from each edge; a negative
    // sum becomes 0.
    const int inset = std::max(bevels * numberOr(design["BevelWidth"], 1) + design["BorderWidth"].number(), 0);
    setContentsMargins(inset, inset, inset, inset);
}

void CPanel::paintEvent(QPaintEvent* event)
{
    // The label paints first so that the outline lies on top.
    QLabel::paintEvent(event);
    if (!outlined_)
        return;
    QPainter painter(this);
    painter.setPen(lineColour(*this));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TGroupBox::TGroupBox(const Component& component, QWidget& parent) : Wrapper(component, parent)
{
    setTitle(shownText("Caption"));
}

// Marks of hot letters stay in the text, because QGroupBox makes shortcuts of them.
void TGroupBox::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    setTitle(ui::toQString(text));
}

WinText TGroupBox::getView(wxf::ListRow /*row*/)
{
    return ui::toWin(title());
}

void CBevel::paintEvent(QPaintEvent* /*event*/)
{
    // Half a pixel inwards puts the thin line on pixel centres within the widget: a width of 10
    // runs from 0.5 to 9.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const std::map<std::string_view, QLineF> sides = {
        {"bsTopLine", {box.topLeft(), box.topRight()}},
        {"bsBottomLine", {box.bottomLeft(), box.bottomRight()}},
        {"bsLeftLine", {box.topLeft(), box.bottomLeft()}},
        {"bsRightLine", {box.topRight(), box.bottomRight()}},
    };
    // bsSpacer draws nothing; a shape that is not in the map, an empty one included, becomes a
    // full rectangle.
    const std::string_view shape = design["Shape"].identifier();
    QPainter painter(this);
    painter.setPen(lineColour(*this));
    if (sides.contains(shape))
        painter.drawLine(sides.at(shape));
    else if (shape != "bsSpacer")
        painter.drawRect(box);
}

void TShape::paintEvent(QPaintEvent* /*event*/)
{
    const std::string_view shape = design["Shape"].identifier();
    const int penWidth = std::max(numberOr(design["Pen.Width"], 1), 1);
    // The pen straddles the path, so the box is one pen width smaller than the widget: 21 by 11
    // with a pen of 3 gives 18 by 8, and centring leaves 1.5 on each side for half the stroke.
    QRectF box(0, 0, width() - penWidth, height() - penWidth);
    const qreal shortSide = std::min(box.width(), box.height());
    if (shape.ends_with("Square") || shape == "stCircle")
        box.setSize({shortSide, shortSide});
    box.moveCenter(QRectF(rect()).center());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Qt::PenStyle penStyle = design["Pen.Style"].identifier() == "psClear" ? Qt::NoPen : Qt::SolidLine;
    painter.setPen(QPen(colourOr(design["Pen.Color"], Qt::black), penWidth, penStyle));
    // With bsClear the painter keeps its default, which is no fill.
    if (design["Brush.Style"].identifier() != "bsClear")
        painter.setBrush(colourOr(design["Brush.Color"], Qt::white));

    // A radius of 0 gives square corners; a short side of 8 gives a rounded shape a radius of 1.
    const qreal radius = shape.starts_with("stRound") ? shortSide / 8 : 0;
    if (shape == "stEllipse" || shape == "stCircle")
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, radius, radius);
}

}  // namespace formdesk
