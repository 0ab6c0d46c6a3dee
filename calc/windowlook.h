#pragma once

#include <string_view>

namespace calc {

// How the window looks besides its panel tables, said once for the window and the page (the
// page takes these as CSS variables that its build writes from here).

struct Rgb {
    int red, green, blue;
};

inline constexpr std::u16string_view kWindowCaption =
    u"Determine calibration for INA226 using PICO -W/PICO 2W and Webmite software";

inline constexpr Rgb kClientAreaColor{0, 128, 128}; // teal, around the panels
inline constexpr Rgb kPanelColor{255, 251, 240};    // cream
inline constexpr Rgb kActionButtonColor{0, 255, 0}; // lime, the colour buttons' face

inline constexpr std::u16string_view kWindowFontFamily = u"Tahoma";
// The panel tables' lengths are pixels at this resolution, where the window's 8 pt font is
// 11 pixels high (points * dpi / 72, to the nearest pixel).
inline constexpr int kWindowFontPoints = 8;
inline constexpr int kDesignDpi = 96;

// A hint shows after the pointer has rested on its control this long, and goes this long later.
inline constexpr int kHintShowAfterMs = 500;
inline constexpr int kHintHideAfterMs = 2500;

} // namespace calc
