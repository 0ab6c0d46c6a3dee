/*
 * Checks the texts given for the decimal separator and the I2C host, turning them into a char16_t
 * or a calc::I2CHost, and throws a RequestError that names the option when one is refused;
 * hostNames builds the list that the host refusal quotes.
 */
#include "batch/requestoptions.h"

#include <algorithm>
#include <iterator>

#include "batch/requesterror.h"
#include "batch/texts.h"
#include "calc/number/textchars.h"

namespace batch {

namespace {

const std::u16string kSeparatorOption = u"decimal-separator";
const std::u16string kHostOption = u"host";

// The decimal separators of every locale that Qt's CLDR data knows (full stop, comma and
// U+066B ARABIC DECIMAL SEPARATOR), so every one that regional settings can give.
constexpr char16_t kLocaleSeparators[] = {u'.', u',', u'\u066B'};

} // namespace

char16_t decimalSeparatorFrom(std::u16string_view text)
{
    // The size counts UTF-16 units, so an empty text and a character that needs a surrogate pair
    // are both refused here.
    if (text.size() != 1)
        throw RequestError{u"--decimal-separator takes exactly one character", kSeparatorOption};
    if (!calc::isUsableDecimalSeparator(text[0]))
        throw RequestError{u"--decimal-separator '" + std::u16string(text)
                               + u"' is refused: digits, blanks, '+', '-', 'e' and 'E' already mean something in a number",
                           kSeparatorOption};
    // This check comes after the usability check, so 'e' gets the first message and ';' gets this
    // one.
    if (std::find(std::begin(kLocaleSeparators), std::end(kLocaleSeparators), text[0]) == std::end(kLocaleSeparators))
        throw RequestError{u"--decimal-separator '" + std::u16string(text)
                               + u"' is refused: no regional setting writes numbers with it; give '.', ',' or '\u066B'",
                           kSeparatorOption};
    return text[0];
}

calc::I2CHost hostNamed(std::u16string_view name)
{
    for (const calc::HostDef &def : calc::i2cHosts())
        if (isName(name, def.name))
            return def.host;
    throw RequestError{u"'" + std::u16string(name) + u"' is not a host; valid hosts: " + hostNames(), kHostOption};
}

std::u16string hostNames()
{
    std::u16string names;
    // The separator goes only between names, so the list has no leading ", ".
    for (const calc::HostDef &def : calc::i2cHosts())
        names += (names.empty() ? u"" : u", ") + widened(def.name);
    return names;
}

} // namespace batch
