#include "formplayer/controls/appearance.h"

#include "platform/ui/fixed_font.h"
#include "platform/ui/text.h"

#include <QAbstractButton>
#include <QWidget>

namespace formdesk {
namespace {

const QString kSansFamily = "Liberation Sans";
constexpr int kDefaultFontPixels = 11;
constexpr int kMaxFontPixels = 400;

bool mentions(const QString& name, const char* word)
{
    return name.contains(word, Qt::CaseInsensitive);
}

/// Courier and its kin: the form lines its text up in columns.
bool isFixedPitchFamily(const QString& name)
{
    return mentions(name, "Courier") || mentions(name, "Mono") || mentions(name, "Fixed") || mentions(name, "Console");
}

/// Always a face with the letter widths that the form was drawn for.
QString familyFor(const QString& name)
{
    if (isFixedPitchFamily(name))
        return "Liberation Mono";
    return mentions(name, "Times") || (mentions(name, "Serif") && !mentions(name, "Sans")) ? "Liberation Serif"
                                                                                           : kSansFamily;
}

int fontPixels(const Component& design)
{
    // A negative height is that of the letters; a positive one includes the space above them.
    if (const int height = design["Font.Height"].number())
        return height < 0 ? -height : height * 6 / 7;
    return std::abs(design["Font.Size"].number()) * 4 / 3;
}

void applyFont(QWidget& widget, const Component& design)
{
    QFont font = widget.font();
    const QString name = ui::toQString(design["Font.Name"].text());
    if (!name.isEmpty())
        font.setFamilies({familyFor(name)});
    if (const int pixels = fontPixels(design))
        font.setPixelSize(std::min(pixels, kMaxFontPixels));
    if (const auto* style = design["Font.Style"].as<Set>()) {
        const auto has = [&](std::string_view name) { return std::ranges::count(style->names, name) > 0; };
        font.setBold(has("fsBold"));
        font.setItalic(has("fsItalic"));
        font.setUnderline(has("fsUnderline"));
        font.setStrikeOut(has("fsStrikeOut"));
    }
    // Where the named face is missing, the one that stands in may be proportional and would break the columns.
    widget.setFont(isFixedPitchFamily(name) ? ui::withFixedPitch(font) : font);
}

void applyColours(QWidget& widget, const Component& design)
{
    QPalette palette = widget.palette();
    const auto setWhileEnabled = [&](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    };
    if (const QColor ink = colourOf(design["Font.Color"]); ink.isValid()) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            setWhileEnabled(role, ink);
    }

    const QColor paper = colourOf(design["Color"]);
    const bool isField = widget.focusPolicy() != Qt::NoFocus && !qobject_cast<QAbstractButton*>(&widget);
    if (isField && (paper.isValid() || design["Color"].identifier() == "clBtnFace")) {
        setWhileEnabled(QPalette::Base, paper.isValid() ? paper : palette.color(QPalette::Window));
    } else if (paper.isValid()) {
        palette.setColor(QPalette::Window, paper);
        widget.setAutoFillBackground(!design["Transparent"].flag());
    }
    widget.setPalette(palette);
}

}  // namespace

QFont defaultFormFont()
{
    QFont font(kSansFamily);
    font.setPixelSize(kDefaultFontPixels);
    return font;
}

void applyAppearance(QWidget& widget, const Component& design)
{
    widget.setObjectName(ui::toQString(WinText::fromBytes(design.name)));
    widget.setToolTip(ui::toQString(design["Hint"].text()));
    applyFont(widget, design);
    applyColours(widget, design);
}

QColor colourOf(const Value& value)
{
    static const std::map<std::string_view, QRgb> kNamed = {
        {"clBlack", 0x000000},     {"clMaroon", 0x800000},        {"clGreen", 0x008000},    {"clOlive", 0x808000},
        {"clNavy", 0x000080},      {"clPurple", 0x800080},        {"clTeal", 0x008080},     {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},    {"clRed", 0xFF0000},           {"clLime", 0x00FF00},     {"clYellow", 0xFFFF00},
        {"clBlue", 0x0000FF},      {"clFuchsia", 0xFF00FF},       {"clAqua", 0x00FFFF},     {"clWhite", 0xFFFFFF},
        {"clWindow", 0xFFFFFF},    {"clInfoBk", 0xFFFFE1},        {"clGrayText", 0x6B7686}, {"clBtnShadow", 0xA0A8B4},
        {"clHighlight", 0x2F6FDB}, {"clHighlightText", 0xFFFFFF},
    };
    // A number is blue, green, red; a negative one is the index of a system colour.
    if (const int bgr = value.number(); value.as<std::int64_t>() && bgr >= 0)
        return {bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF};
    const auto named = kNamed.find(value.identifier());
    return named == kNamed.end() ? QColor() : QColor(named->second);
}

Qt::Alignment alignmentOf(const Component& design, Qt::Alignment otherwise)
{
    const std::string_view name = design["Alignment"].identifier();
    if (name.empty())
        return otherwise;
    return name == "taCenter" ? Qt::AlignHCenter : name == "taRightJustify" ? Qt::AlignRight : Qt::AlignLeft;
}

bool isSwitchedOff(const Component& design, std::string_view flag)
{
    return design[flag].as<bool>() && !design[flag].flag();
}

}  // namespace formdesk
