#include "calc/dialogtext.h"

namespace calc {

std::u16string DialogText(std::u16string_view message)
{
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

} // namespace calc
