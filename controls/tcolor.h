#pragma once

#include <QColor>
#include <cstdint>

class QPalette;

// A colour value as form data stores it: an RGB value laid out as 0x00BBGGRR, or
// 0xFF000000 plus the index of a system colour, which is looked up each time it is drawn.
using TColor = std::int32_t;

constexpr TColor systemColor(int index)
{
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index));
}

constexpr TColor rgbColor(int red, int green, int blue)
{
    return (blue << 16) | (green << 8) | red;
}

inline constexpr TColor clBlack = rgbColor(0, 0, 0);
inline constexpr TColor clLime = rgbColor(0, 255, 0);

// System colours, by the index that names them in the classic colour scheme.
inline constexpr TColor clWindowFrame = systemColor(6);
inline constexpr TColor clBtnFace = systemColor(15);
inline constexpr TColor clBtnShadow = systemColor(16);
inline constexpr TColor clBtnText = systemColor(18);
inline constexpr TColor clBtnHighlight = systemColor(20);
inline constexpr TColor cl3DDkShadow = systemColor(21);
inline constexpr TColor cl3DLight = systemColor(22);

// The colour to draw with: RGB values as they are, system colours from the palette's active
// group (the system's colours do not change with a widget's state). A system colour with no
// counterpart in the palette draws black, as an unknown system colour index does.
// toQColor(clLime, palette) gives QColor(0, 255, 0);
// toQColor(clBtnFace, palette) gives palette.color(QPalette::Active, QPalette::Button).
QColor toQColor(TColor color, const QPalette &palette);
