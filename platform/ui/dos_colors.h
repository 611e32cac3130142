#pragma once

#include <QColor>
#include <array>
#include <cstdint>

namespace ui {

/// The sixteen colours of a text screen, by number.
inline constexpr std::array<QColor, 16> kDosColors{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

/// red + 256 * green + 65536 * blue, as markers and scripts hold a colour.
[[nodiscard]] constexpr std::uint32_t packedColor(int red, int green, int blue)
{
    return static_cast<std::uint32_t>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

/// Black for a number that is none of the sixteen.
[[nodiscard]] inline std::uint32_t packedDosColor(int number)
{
    const QColor& color = kDosColors[number >= 0 && number < std::ssize(kDosColors) ? number : 0];
    return packedColor(color.red(), color.green(), color.blue());
}

}  // namespace ui
