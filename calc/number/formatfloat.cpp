/*
 * Turns a decimal digit form into text, either in the general form or by a pattern of zeros. Both
 * paths take a DecimalForm whose digits d1d2..., with no trailing zeros, stand for 0.d1d2... x
 * 10^E, so that 10^(E-1) <= |v| < 10^E; FloatToStr and FormatFloat first get that form from an
 * extended value. generalText cuts it to the general digit count and patternText cuts it to the
 * pattern's last decimal place. A pattern that would show digits from 10^18 up hands the uncut
 * form to generalText instead.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "calc/number/decimalform.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// The general format uses the exponent form from 10^15 up (E > 15) and below 10^-4 (E < -3).
constexpr int kGeneralMaxExponent = 15;
constexpr int kGeneralMinExponent = -3;
// Patterns show fixed digits only below 10^18 (E <= 18); larger values use the general form.
constexpr int kPatternMaxExponent = 18;

void appendAscii(std::u16string &out, std::string_view digits)
{
    out.append(digits.begin(), digits.end());
}

void appendZeros(std::u16string &out, int count)
{
    if (count > 0)
        out.append(static_cast<std::size_t>(count), u'0');
}

struct Pattern {
    // Counts of zeros before and after the separator; the separator itself is written only when
    // the pattern has one.
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool hasSeparator = false;
};

// Patterns of m zeros, optionally a full stop and n zeros: the only kind the panels use.
Pattern parsePattern(std::u16string_view text)
{
    Pattern pattern;
    std::size_t i = 0;
    while (i < text.size() && text[i] == u'0') {
        ++pattern.wholeDigits;
        ++i;
    }
    if (i < text.size() && text[i] == u'.') {
        pattern.hasSeparator = true;
        ++i;
        while (i < text.size() && text[i] == u'0') {
            ++pattern.fractionDigits;
            ++i;
        }
    }
    // Any other character, as in "#,##0" or "0.0.0", throws.
    if (i != text.size())
        throw std::invalid_argument("FormatFloat supports patterns of zeros and one full stop only");
    return pattern;
}

} // namespace

std::u16string generalText(const DecimalForm &digits, const TFormatSettings &settings)
{
    const DecimalForm form = cutDigits(digits, kGeneralDigits);
    if (form.isZero())
        return u"0";

    std::u16string out;
    if (form.negative)
        out += u'-';
    const int e = form.exponent;
    const int count = static_cast<int>(form.digits.size());
    // The exponent form shows d1.d2..., so the printed exponent is E - 1 and its sign is written
    // apart from its magnitude. 0.00001 has E = -4 and prints "1E-5".
    if (e > kGeneralMaxExponent || e < kGeneralMinExponent) {
        out += static_cast<char16_t>(form.digits[0]);
        if (count > 1) {
            out += settings.DecimalSeparator;
            appendAscii(out, std::string_view(form.digits).substr(1));
        }
        out += u'E';
        if (e - 1 < 0)
            out += u'-';
        appendAscii(out, std::to_string(e - 1 < 0 ? 1 - e : e - 1));
    } else if (e >= 1) {
        appendAscii(out, std::string_view(form.digits).substr(0, static_cast<std::size_t>(e)));
        // With fewer digits than E, zeros fill the whole part: 1500 has digits "15" and E = 4,
        // which gives "15" and then "00".
        appendZeros(out, e - count);
        if (count > e) {
            out += settings.DecimalSeparator;
            appendAscii(out, std::string_view(form.digits).substr(static_cast<std::size_t>(e)));
        }
    } else {
        // Below 1, -E zeros follow "0.": 0.0025 has digits "25" and E = -2, which gives "0.0025".
        out += u'0';
        out += settings.DecimalSeparator;
        appendZeros(out, -e);
        appendAscii(out, form.digits);
    }
    return out;
}

std::u16string patternText(std::u16string_view text, const DecimalForm &digits,
                           const TFormatSettings &settings)
{
    const Pattern pattern = parsePattern(text);
    // The cut keeps E digits before the point plus the pattern's fraction digits, so 2.0625 with
    // "00.000" keeps four digits. Zero is left as it is.
    const DecimalForm form = digits.isZero()
                                 ? digits
                                 : cutDigits(digits, digits.exponent + pattern.fractionDigits);
    // Tested after the cut, since rounding can raise the exponent.
    if (!form.isZero() && form.exponent > kPatternMaxExponent)
        return generalText(digits, settings);

    std::u16string out;
    if (form.negative)
        out += u'-';
    // Zero has no exponent of its own; with 0 only the pattern's zeros appear.
    const int e = form.isZero() ? 0 : form.exponent;
    const int count = static_cast<int>(form.digits.size());
    const std::string_view all(form.digits);

    const int whole = e > 0 ? e : 0;
    // Leading zeros fill the pattern's whole digits; a value with more whole digits than the
    // pattern writes all of them.
    appendZeros(out, pattern.wholeDigits - whole);
    if (whole > 0) {
        appendAscii(out, all.substr(0, static_cast<std::size_t>(std::min(whole, count))));
        appendZeros(out, whole - count);
    }
    if (pattern.hasSeparator)
        out += settings.DecimalSeparator;

    int written = 0;
    // Below 10^-1 the fraction starts with -E zeros, but never more than the pattern has room for.
    if (e < 0) {
        const int zeros = std::min(-e, pattern.fractionDigits);
        appendZeros(out, zeros);
        written = zeros;
    }
    // Trace 2.0625 with "00.000": digits "2063" and E = 1 give "0", "2", the separator, then
    // "063".
    if (count > whole) {
        const std::string_view fraction = all.substr(static_cast<std::size_t>(whole));
        const int room = pattern.fractionDigits - written;
        const int take = std::min(static_cast<int>(fraction.size()), std::max(room, 0));
        appendAscii(out, fraction.substr(0, static_cast<std::size_t>(take)));
        written += take;
    }
    // Zeros fill whatever fraction places the digits left empty.
    appendZeros(out, pattern.fractionDigits - written);
    return out;
}

std::u16string FloatToStr(Extended value, const TFormatSettings &settings)
{
    return generalText(decimalDigits(value), settings);
}

std::u16string FormatFloat(std::u16string_view pattern, Extended value,
                           const TFormatSettings &settings)
{
    return patternText(pattern, decimalDigits(value), settings);
}

} // namespace calc
