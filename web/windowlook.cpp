// The window's look for the page's build (pagemarkup.mjs), which writes it into the page as
// CSS variables: the same values the window takes from calc/.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "batch/jsonwriter.h"
#include "calc/windowlook.h"

namespace {

using batch::JsonValue;

std::u16string cssColor(const calc::Rgb &color)
{
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string text = u"#";
    for (const int channel : {color.red, color.green, color.blue}) {
        text += kHex[(channel >> 4) & 0xF];
        text += kHex[channel & 0xF];
    }
    return text;
}

std::string answer;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *velmora_window_look()
{
    answer = JsonValue::object({
        {"caption", calc::kWindowCaption},
        {"clientAreaColor", cssColor(calc::kClientAreaColor)},
        {"panelColor", cssColor(calc::kPanelColor)},
        {"actionButtonColor", cssColor(calc::kActionButtonColor)},
        {"fontFamily", calc::kWindowFontFamily},
        {"fontPoints", std::int64_t{calc::kWindowFontPoints}},
        {"designDpi", std::int64_t{calc::kDesignDpi}},
        {"hintShowAfterMs", std::int64_t{calc::kHintShowAfterMs}},
        {"hintHideAfterMs", std::int64_t{calc::kHintHideAfterMs}},
    }).compact();
    return answer.c_str();
}

} // extern "C"
