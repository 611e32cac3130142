/*
 * Checks which face the font system really picks and swaps the family if its pitch is not fixed.
 */
#include "platform/ui/fixed_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ui {

QFont withFixedPitch(QFont font)
{
    font.setStyleHint(QFont::TypeWriter);
    if (QFontInfo(font).fixedPitch())
        return font;
    font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    return font;
}

QFont fixedPitchFont(const QString& family, int pointSize)
{
    QFont font(family);
    // Qt accepts only positive point sizes; otherwise the default size stays.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return withFixedPitch(font);
}

}  // namespace ui
