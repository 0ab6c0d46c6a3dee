#include "cli/decimalseparator.h"

#include "calc/number/textchars.h"
#include "cli/usageerror.h"

namespace {

const QString kOption = "decimal-separator";

} // namespace

char16_t decimalSeparatorFrom(const QString &text)
{
    if (text.size() != 1)
        throw UsageError{"--decimal-separator takes exactly one character", {}, kOption};
    const char16_t separator = text.at(0).unicode();
    if (!calc::isUsableDecimalSeparator(separator))
        throw UsageError{"--decimal-separator '" + text
                             + "' is refused: digits, blanks, '+', '-', 'e' and 'E' already mean something in a number",
                         {}, kOption};
    return separator;
}
