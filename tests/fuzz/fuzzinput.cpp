#include "tests/fuzz/fuzzinput.h"

#include <cmath>
#include <cstdlib>

#include "tests/support/longdouble.h"

namespace {

constexpr std::uint8_t kLineBreak = '\n';
constexpr std::uint8_t kCodeUnitEscape = 0xFF;
constexpr std::uint8_t kRawValueMark = '#';

// The x87 extended format in ten bytes: 64-bit significand with an explicit integer bit, then
// 15 bits of exponent and the sign. An all-ones exponent is infinity or NaN; a non-zero one
// without the integer bit is a pattern the FPU rejects, and a zero one with it (a
// pseudo-denormal) one that no calculation makes.
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

} // namespace

FuzzInput::FuzzInput(const std::uint8_t *data, std::size_t size)
    : m_data(data)
    , m_size(size)
{
}

std::uint8_t FuzzInput::byte()
{
    return atEnd() ? 0 : m_data[m_at++];
}

calc::TFormatSettings FuzzInput::settings()
{
    const std::uint8_t b = byte();
    const bool comma = b == ',' || (b != '.' && (b & 1) != 0);
    return comma ? calc::TFormatSettings{u',', u'.'} : calc::TFormatSettings{u'.', u','};
}

std::u16string FuzzInput::text(bool stopAtLineBreak)
{
    std::u16string out;
    while (!atEnd()) {
        const std::uint8_t b = byte();
        if (b == kLineBreak && stopAtLineBreak)
            break;
        if (b == kCodeUnitEscape) {
            const std::uint8_t low = byte();
            const std::uint8_t high = byte();
            out += static_cast<char16_t>(low | high << 8);
        } else {
            out += static_cast<char16_t>(b);
        }
    }
    return out;
}

std::u16string FuzzInput::line()
{
    return text(true);
}

std::optional<std::u16string> FuzzInput::optionLine()
{
    std::u16string text = line();
    if (text.empty())
        return std::nullopt;
    return text;
}

std::u16string FuzzInput::rest()
{
    return text(false);
}

int FuzzInput::listIndex()
{
    const std::uint8_t b = byte();
    if (b == '-')
        return -1;
    if (b >= '0' && b <= '7')
        return b - '0';
    return b % 9 - 1;
}

std::optional<calc::Extended> FuzzInput::value()
{
    if (m_at < m_size && m_data[m_at] == kRawValueMark) {
        ++m_at;
        std::uint64_t significand = 0;
        for (std::size_t i = 0; i < 8; ++i)
            significand |= std::uint64_t{byte()} << (8 * i);
        std::uint16_t signAndExponent = static_cast<std::uint16_t>(byte() | byte() << 8);
        const std::uint16_t exponent = signAndExponent & kExponentMask;
        if (exponent == kExponentMask)
            signAndExponent &= static_cast<std::uint16_t>(~1u); // largest finite exponent
        if (exponent == 0)
            significand &= ~kIntegerBit;
        else
            significand |= kIntegerBit;
        return calc::Extended::fromBits(signAndExponent, significand);
    }
    std::string ascii;
    for (const char16_t c : line())
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    const long double v = std::strtold(ascii.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > kExtendedMax)
        return std::nullopt;
    return toExtended(v);
}
