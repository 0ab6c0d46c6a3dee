#include "calc/ina226/statementdecoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"
#include "calc/number/numbertext.h"
#include "calc/number/textchars.h"

namespace calc {
namespace {

// Every range here ends at 255 or below; a number is not grown beyond this, so no text of
// digits can overflow it.
constexpr std::uint64_t kBeyondEveryRange = 1u << 20;
constexpr std::uint32_t kLargestByte = 255;
constexpr std::uint32_t kLargestOption = 1;    // 0: stop after the bytes, 1: keep the bus
constexpr std::uint64_t kRegisterWriteBytes = 3; // pointer, high byte, low byte

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

int digitIn(char16_t c, int base)
{
    const int value = hexDigitValue(c);
    return value < base ? value : -1;
}

std::u16string digitName(int base)
{
    switch (base) {
    case 16: return u"a hexadecimal digit";
    case 8: return u"an octal digit";
    case 2: return u"a binary digit";
    default: return u"a decimal digit";
    }
}

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// Spaces people paste or type that are not the blank: MMBasic and the panels use U+0020 only.
bool isOtherSpace(char16_t c)
{
    return c == u'\v' || c == u'\f' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B)
           || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

struct Number {
    std::uint64_t value = 0;
    std::size_t at = 0;
    std::u16string_view text;
};

class Reader {
public:
    explicit Reader(std::u16string_view text) : m_s(text) {}

    bool atEnd() const { return m_i >= m_s.size(); }
    char16_t peek() const { return m_s[m_i]; }
    std::size_t index() const { return m_i; }
    void advance() { ++m_i; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++m_i;
    }

    // "character 12": counted in characters, so a character outside the BMP counts once.
    std::u16string where(std::size_t i) const
    {
        std::size_t count = 1;
        for (std::size_t k = 0; k < i && k < m_s.size(); ++k)
            if (!(k > 0 && m_s[k] >= 0xDC00 && m_s[k] <= 0xDFFF && m_s[k - 1] >= 0xD800 && m_s[k - 1] <= 0xDBFF))
                ++count;
        return u"character " + IntToStr(static_cast<std::int64_t>(count));
    }

    // A space that is not a blank at `i` is a fault of its own, wherever it stands.
    void refuseOtherSpace(std::size_t i) const
    {
        if (i >= m_s.size())
            return;
        const char16_t c = m_s[i];
        if (c == u'\t')
            fail(u"Tab at " + where(i) + u"; only blanks may separate the parts");
        if (isLineBreak(c))
            fail(u"Line break at " + where(i) + u"; give one statement on one line");
        if (isOtherSpace(c))
            fail(u"Space other than a blank at " + where(i) + u"; only blanks may separate the parts");
    }

    // The fault at `i`: a space that is not a blank says so, anything else gets `expected`.
    [[noreturn]] void unexpected(std::size_t i, std::u16string_view expected) const
    {
        refuseOtherSpace(i);
        fail(u"Expected " + std::u16string(expected) + u" at " + where(i));
    }

    // Something at `i` after a statement that ended with the character at `last`.
    [[noreturn]] void afterTheEnd(std::size_t last, std::size_t i) const
    {
        refuseOtherSpace(i);
        fail(u"The statement ends at " + where(last) + u"; what follows at " + where(i) +
             u" is not a comment, which begins with a quote");
    }

    [[noreturn]] static void fail(std::u16string message) { throw EStatementError(std::move(message)); }

    // A keyword in either case; false, with nothing consumed, when it is not there.
    bool keyword(std::u16string_view word)
    {
        if (m_s.size() - m_i < word.size())
            return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if (upper(m_s[m_i + k]) != word[k])
                return false;
        m_i += word.size();
        return true;
    }

    void requireBlank(std::u16string_view after)
    {
        if (atEnd() || !isBlank(peek()))
            unexpected(m_i, u"a blank after " + std::u16string(after));
    }

    // A number in one of MMBasic's forms: &H, &O or &B and digits of that base, or decimal
    // digits. `what` names the number for the message when none stands here.
    Number number(std::u16string_view what)
    {
        Number n;
        n.at = m_i;
        int base = 10;
        if (!atEnd() && peek() == u'&') {
            ++m_i;
            const char16_t prefix = atEnd() ? u'\0' : upper(peek());
            base = prefix == u'H' ? 16 : prefix == u'O' ? 8 : prefix == u'B' ? 2 : 0;
            if (base == 0)
                unexpected(m_i, u"H, O or B after &");
            ++m_i;
        } else if (atEnd() || !isDigit(peek())) {
            unexpected(m_i, what);
        }
        const std::size_t digitsAt = m_i;
        while (!atEnd() && digitIn(peek(), base) >= 0) {
            // The digit is 0 or more here, and the value at most 2^20: nothing is lost.
            const auto digit = static_cast<std::uint64_t>(digitIn(peek(), base));
            n.value = std::min(n.value * static_cast<std::uint64_t>(base) + digit, kBeyondEveryRange);
            ++m_i;
        }
        if (!atEnd() && (isAsciiLetter(peek()) || isDigit(peek())))
            fail(u"'" + std::u16string(1, peek()) + u"' at " + where(m_i) + u" is not " + digitName(base));
        if (m_i == digitsAt) {
            if (!atEnd() && isBlank(peek()))
                fail(u"Blank inside a number at " + where(m_i));
            unexpected(m_i, digitName(base));
        }
        n.text = m_s.substr(n.at, m_i - n.at);
        // "4 0" or "&H4 0": the blank splits what can only be one number.
        std::size_t next = m_i;
        while (next < m_s.size() && isBlank(m_s[next]))
            ++next;
        if (next > m_i && next < m_s.size() && digitIn(m_s[next], base) >= 0)
            fail(u"Blank inside a number at " + where(m_i));
        return n;
    }

    void requireAtMost(const Number &n, std::u16string_view what, std::uint64_t largest,
                       std::u16string_view range) const
    {
        if (n.value > largest)
            fail(std::u16string(what) + u" '" + std::u16string(n.text) + u"' at " + where(n.at) + u" is " +
                 std::u16string(range));
    }

private:
    std::u16string_view m_s;
    std::size_t m_i = 0;
};

std::u16string bytesThatFollow(std::size_t count)
{
    return IntToStr(static_cast<std::int64_t>(count)) + (count == 1 ? u" byte that follows" : u" bytes that follow");
}

} // namespace

RegisterWrite readStatement(std::u16string_view text)
{
    Reader r(text);
    RegisterWrite write;
    r.skipBlanks();
    const std::size_t keywordAt = r.index();
    if (!r.keyword(u"I2C"))
        r.unexpected(keywordAt, u"I2C WRITE");
    write.secondChannel = r.keyword(u"2");
    r.requireBlank(write.secondChannel ? u"I2C2" : u"I2C");
    r.skipBlanks();
    const std::size_t writeAt = r.index();
    if (!r.keyword(u"WRITE"))
        r.unexpected(writeAt, u"WRITE");
    r.requireBlank(u"WRITE");
    r.skipBlanks();

    static constexpr std::u16string_view kNames[] = {u"the I2C address", u"the option", u"the byte count"};
    std::vector<Number> numbers;
    for (;;) {
        const std::u16string_view what = numbers.size() < 3 ? kNames[numbers.size()] : u"a data byte";
        const Number n = r.number(what);
        switch (numbers.size()) {
        case 0:
            r.requireAtMost(n, u"Address", kLargestI2cAddress, u"outside the 7-bit range 0 to " + IntToStr(kLargestI2cAddress));
            break;
        case 1: r.requireAtMost(n, u"Option", kLargestOption, u"neither 0 nor 1"); break;
        case 2: break; // compared with the bytes once they are all read
        default: r.requireAtMost(n, u"Byte", kLargestByte, u"outside 0 to 255"); break;
        }
        numbers.push_back(n);
        r.skipBlanks();
        if (r.atEnd() || r.peek() == u'\'')
            break;
        if (r.peek() != u',') {
            // Once the bytes the count announces are all there, the statement is complete.
            if (numbers.size() > 3 && numbers[2].value == numbers.size() - 3)
                r.afterTheEnd(n.at + n.text.size() - 1, r.index());
            r.unexpected(r.index(), u"a comma");
        }
        r.advance();
        r.skipBlanks();
    }
    if (numbers.size() < 3)
        r.unexpected(r.index(), u"a comma and " + std::u16string(kNames[numbers.size()]));

    const Number &count = numbers[2];
    const std::size_t sent = numbers.size() - 3;
    if (count.value != sent)
        Reader::fail(u"Byte count '" + std::u16string(count.text) + u"' at " + r.where(count.at) +
                     u" does not match the " + bytesThatFollow(sent));
    if (sent != kRegisterWriteBytes)
        Reader::fail(u"Byte count '" + std::u16string(count.text) + u"' at " + r.where(count.at) +
                     u": a register write sends 3 bytes, the register pointer and the value's high and low bytes");

    const Number &pointer = numbers[3];
    const RegisterDef *def = findRegister(static_cast<std::uint8_t>(pointer.value));
    const std::u16string pointerAt = u"Pointer '" + std::u16string(pointer.text) + u"' at " + r.where(pointer.at);
    if (!def)
        Reader::fail(pointerAt + u" names no INA226 register");
    if (!def->writable)
        Reader::fail(pointerAt + u" names the " + std::u16string(def->name) + u" register, which is read-only");

    write.address = static_cast<std::uint8_t>(numbers[0].value);
    write.keepBus = numbers[1].value == 1;
    write.pointer = def->pointer;
    write.value = static_cast<std::uint16_t>(numbers[4].value * 256 + numbers[5].value);
    return write;
}

std::uint16_t readBytePair(std::u16string_view text)
{
    Reader r(text);
    r.skipBlanks();
    const Number high = r.number(u"the high byte");
    r.requireAtMost(high, u"Byte", kLargestByte, u"outside 0 to 255");
    r.skipBlanks();
    if (r.atEnd() || r.peek() != u',')
        r.unexpected(r.index(), u"a comma and the low byte");
    r.advance();
    r.skipBlanks();
    const Number low = r.number(u"the low byte");
    r.requireAtMost(low, u"Byte", kLargestByte, u"outside 0 to 255");
    r.skipBlanks();
    if (!r.atEnd())
        r.unexpected(r.index(), u"the end after the low byte");
    return static_cast<std::uint16_t>(high.value * 256 + low.value);
}

std::uint32_t readBasicNumber(std::u16string_view text, std::u16string_view what, std::uint32_t largest)
{
    Reader r(text);
    r.skipBlanks();
    std::u16string lower(what);
    if (!lower.empty() && lower[0] >= u'A' && lower[0] <= u'Z')
        lower[0] = static_cast<char16_t>(lower[0] + 32);
    const Number n = r.number(u"the " + lower);
    r.requireAtMost(n, what, largest, u"outside 0 to " + IntToStr(largest));
    r.skipBlanks();
    if (!r.atEnd())
        r.unexpected(r.index(), u"the end after the " + lower);
    return static_cast<std::uint32_t>(n.value);
}

std::uint8_t readAddress(std::u16string_view text)
{
    return static_cast<std::uint8_t>(readBasicNumber(text, u"Address", kLargestI2cAddress));
}

} // namespace calc
