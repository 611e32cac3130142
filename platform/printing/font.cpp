/*
 * Turns a form's font into a `QFont` at a fixed reference resolution and measures text with it,
 * giving sizes in inches. All measuring goes through `referenceFont`, so widths, heights and line
 * lengths agree with each other.
 */
#include "platform/printing/font.h"

#include "platform/ui/fixed_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace printing {
namespace {

// A whole number, as pixel sizes are integers; a resolution that 72 does not divide would be
// rounded down.
constexpr int kUnitsPerPoint = static_cast<int>(kReferenceUnitsPerInch) / 72;
constexpr int kLargestSize = 720;

struct StandIn {
    QString family;
    bool fixedPitch = false;
};

/// The Liberation fonts have the widths that the banks' forms were laid out for, and all frame characters.
StandIn installedFamily(const QString& name)
{
    static constexpr struct {
        QLatin1StringView prefix;
        const char* family;
        bool fixedPitch;
    } kStandIns[] = {
        {QLatin1StringView("Courier"), "Liberation Mono", true},
        {QLatin1StringView("MS LineDraw"), "Liberation Mono", true},
        {QLatin1StringView("Times"), "Liberation Serif", false},
        {QLatin1StringView("Arial"), "Liberation Sans", false},
    };
    for (const auto& [prefix, family, fixedPitch] : kStandIns) {
        // A prefix is enough, so "Courier New" is matched by "Courier". Other names go through
        // unchanged and count as proportional.
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return {family, fixedPitch};
    }
    return {name};
}

}  // namespace

QFont referenceFont(const Font& font)
{
    const StandIn standIn = installedFamily(font.name);
    QFont result(standIn.family);
    // Qt refuses pixel sizes of 0 or less, so the size is raised to at least 1 first.
    result.setPixelSize(std::clamp(font.size, 1, kLargestSize) * kUnitsPerPoint);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferNoShaping);
    // Without shaping and kerning a character's width does not depend on its neighbours, which
    // lets `fittingLength` add up single characters.
    result.setKerning(false);
    // Columns of figures and frames are drawn in these, so a machine without the stand-in must not break them.
    return standIn.fixedPitch ? ui::withFixedPitch(result) : result;
}

double textWidth(const Font& font, const QString& text)
{
    return QFontMetricsF(referenceFont(font)).horizontalAdvance(text) / kReferenceUnitsPerInch;
}

double textHeight(const Font& font)
{
    return QFontMetricsF(referenceFont(font)).height() / kReferenceUnitsPerInch;
}

qsizetype fittingLength(const Font& font, QStringView text, double width)
{
    const QFontMetricsF metrics(referenceFont(font));
    double room = width * kReferenceUnitsPerInch;
    // The test uses up `room` as it goes, so it has to see the characters once each, from left to
    // right. With room for 25 units and characters of 10, it falls to 15, 5 and -5, and the length
    // is 2. An exact fit leaves 0 and still counts; if nothing is too far, the whole text fits.
    const auto tooFar = [&](QChar character) { return (room -= metrics.horizontalAdvance(character)) < 0; };
    return std::ranges::find_if(text, tooFar) - text.begin();
}

}  // namespace printing
