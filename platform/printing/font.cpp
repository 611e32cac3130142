#include "platform/printing/font.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace printing {
namespace {

constexpr int kUnitsPerPoint = static_cast<int>(kReferenceUnitsPerInch) / 72;
constexpr int kLargestSize = 720;

/// The Liberation fonts have the widths that the banks' forms were laid out for, and all frame characters.
QString installedFamily(const QString& name)
{
    static constexpr std::pair<QLatin1StringView, const char*> kStandIns[] = {
        {QLatin1StringView("Courier"), "Liberation Mono"},
        {QLatin1StringView("MS LineDraw"), "Liberation Mono"},
        {QLatin1StringView("Times"), "Liberation Serif"},
        {QLatin1StringView("Arial"), "Liberation Sans"},
    };
    for (const auto& [prefix, family] : kStandIns) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return family;
    }
    return name;
}

}  // namespace

QFont referenceFont(const Font& font)
{
    QFont result(installedFamily(font.name));
    result.setPixelSize(std::clamp(font.size, 1, kLargestSize) * kUnitsPerPoint);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferNoShaping);
    result.setKerning(false);
    return result;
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
    const auto tooFar = [&](QChar character) { return (room -= metrics.horizontalAdvance(character)) < 0; };
    return std::ranges::find_if(text, tooFar) - text.begin();
}

}  // namespace printing
