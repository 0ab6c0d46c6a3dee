/*
 * Reads and checks the GPIO pins for a WebMite I2C channel. readPins splits the text at its first
 * comma and reads each side as a GP number. pinFault compares the pair with the tables for the
 * channel and, on a mismatch, lists the allowed pins in its message.
 */
#include "console/pins.h"

#include <array>
#include <span>

namespace console {
namespace {

// The pins each channel can use on a WebMite (PicoMite user manual, appendix B); GP28, an SDA
// pin of the RP2040's first channel elsewhere, is not one on the WebMite.
constexpr std::array<int, 6> kFirstSda{0, 4, 8, 12, 16, 20};
constexpr std::array<int, 6> kFirstScl{1, 5, 9, 13, 17, 21};
constexpr std::array<int, 7> kSecondSda{2, 6, 10, 14, 18, 22, 26};
constexpr std::array<int, 6> kSecondScl{3, 7, 11, 15, 19, 27};

// This is a linear search, which is enough for tables of six or seven pins.
bool contains(std::span<const int> pins, int gp)
{
    for (const int pin : pins)
        if (pin == gp)
            return true;
    return false;
}

std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Joins the names with commas and puts "and" before the last one: {0, 4, 8} gives "GP0, GP4 and
// GP8". An empty span gives an empty text.
std::u16string list(std::span<const int> pins)
{
    std::u16string out;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (i > 0)
            out += i + 1 == pins.size() ? u" and " : u", ";
        out += widen(pinName(pins[i]));
    }
    return out;
}

// Blanks are trimmed, and a GP prefix in either case is dropped only when something follows it.
// Only one or two digits are accepted, so "GP", "G4" and "GP123" give nothing. Numbers up to 99
// pass here; pinFault decides whether the pin is real.
std::optional<int> readPin(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() > 2 && (text[0] == 'G' || text[0] == 'g') && (text[1] == 'P' || text[1] == 'p'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int gp = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        gp = gp * 10 + (c - '0');
    }
    return gp;
}

} // namespace

std::string pinName(int gp) { return "GP" + std::to_string(gp); }

std::optional<I2CPins> readPins(std::string_view text)
{
    // Only the first comma splits, so in "1,2,3" the SCL part is "2,3", which fails to read.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> sda = readPin(text.substr(0, comma));
    const std::optional<int> scl = readPin(text.substr(comma + 1));
    if (!sda || !scl)
        return std::nullopt;
    return I2CPins{*sda, *scl};
}

std::optional<std::u16string> pinFault(int channel, I2CPins pins)
{
    // Any channel other than 2 is checked against the first channel's tables.
    const bool second = channel == 2;
    const std::u16string bus = second ? u"I2C2" : u"I2C";
    const std::span<const int> sda = second ? std::span<const int>(kSecondSda) : std::span<const int>(kFirstSda);
    const std::span<const int> scl = second ? std::span<const int>(kSecondScl) : std::span<const int>(kFirstScl);
    // SDA is checked first, so a pair with both pins wrong reports only the SDA pin.
    if (!contains(sda, pins.sda))
        return widen(pinName(pins.sda)) + u" is no SDA pin of " + bus + u": its SDA pins are " + list(sda);
    if (!contains(scl, pins.scl))
        return widen(pinName(pins.scl)) + u" is no SCL pin of " + bus + u": its SCL pins are " + list(scl);
    return std::nullopt;
}

} // namespace console
