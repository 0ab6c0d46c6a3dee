#include "tests/fuzz/writtentext.h"

#include <string>

#include "tests/fuzz/invariant.h"

namespace {

std::u16string upperAscii(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t &c : upper)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return upper;
}

} // namespace

void requireNumberText(std::u16string_view text, const calc::TFormatSettings &settings)
{
    const std::u16string upper = upperAscii(text);
    require(upper.find(u"INF") == std::u16string::npos, "no number text shows an infinity", text);
    require(upper.find(u"NAN") == std::u16string::npos, "no number text shows a NaN", text);
    require(text.find(settings.ThousandSeparator) == std::u16string_view::npos,
            "no number text groups digits", text);
}
