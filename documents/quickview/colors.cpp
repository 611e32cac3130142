#include "documents/quickview/colors.h"

#include "contracts/document_lists.h"

namespace docdesk {

contracts::Color _Make_RGB(int red, int green, int blue)
{
    return static_cast<contracts::Color>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
CHECK_EXPORT(contracts::kMakeRgb, _Make_RGB);

contracts::Color _DOS_To_RGB(int number)
{
    static constexpr QColor kPalette[] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    return number >= 0 && number < std::ssize(kPalette) ? fromQColor(kPalette[number]) : 0;
}
CHECK_EXPORT(contracts::kDosToRgb, _DOS_To_RGB);

QColor toQColor(contracts::Color color)
{
    const auto part = [color](int shift) { return static_cast<int>(color >> shift & 0xFF); };
    return {part(0), part(8), part(16)};
}

contracts::Color fromQColor(const QColor& color)
{
    return _Make_RGB(color.red(), color.green(), color.blue());
}

}  // namespace docdesk
