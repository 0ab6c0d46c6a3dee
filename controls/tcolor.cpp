#include "controls/tcolor.h"

#include <QPalette>

#include <optional>

namespace {

std::optional<QPalette::ColorRole> paletteRole(int systemIndex)
{
    switch (systemIndex) {
    case 5: return QPalette::Base;              // window background
    case 6: return QPalette::Shadow;            // window frame
    case 8: return QPalette::WindowText;
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 21: return QPalette::Shadow;           // 3D dark shadow
    case 22: return QPalette::Midlight;         // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

} // namespace

QColor toQColor(TColor color, const QPalette &palette)
{
    if (color < 0) {
        const auto role = paletteRole(color & 0xFF);
        // Eight bits a channel, as drawn: a palette may hold finer values (a darker shade it derived).
        return role ? QColor(palette.color(QPalette::Active, *role).rgb()) : QColor(Qt::black);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
