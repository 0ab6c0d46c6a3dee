/*
 * Builds the UTF-16 texts shown for failures and notes. Every message is plain concatenation over
 * a few shared helpers, so all of them agree on form. Pico text is quoted and cut at kLongestQuote
 * characters, durations read in whole seconds where they can, and addresses are written in BASIC's
 * &H form. The helpers where and busCommand name the bus after the channel's command, and
 * readBackMessage looks the register up in the calc register table.
 */
#include "console/messages.h"

#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"
#include "calc/number/numbertext.h"
#include "console/basiclines.h"

namespace console {
namespace {

// Longer quotes of the Pico's text are cut: a message is read, not scrolled.
constexpr std::size_t kLongestQuote = 60;

// Each byte becomes one char16_t unchanged, which reads right only for ASCII text.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// A 70-character text becomes its first 60 characters followed by "...", all inside quotes. A text
// of exactly 60 characters is quoted whole.
std::u16string quoted(std::string_view text)
{
    if (text.size() > kLongestQuote)
        return u"\"" + widen(text.substr(0, kLongestQuote)) + u"...\"";
    return u"\"" + widen(text) + u"\"";
}

// Whole seconds are shown as seconds, anything else as milliseconds: 2000 gives "2 s" and 1500
// gives "1500 ms".
std::u16string seconds(Millis ms)
{
    return ms % 1000 == 0 ? calc::IntToStr(ms / 1000) + u" s" : calc::IntToStr(ms) + u" ms";
}

std::u16string hex(std::uint16_t value) { return calc::hexWithSuffix(value, 4); }

std::u16string where(const Target &target)
{
    return addressText(target.address) + u" on " + widen(busCommand(target.channel));
}

} // namespace

// Two hex digits cover every 7-bit address: 0x40 gives "&H40". The same form is used in
// noPinsMessage's neighbours and in beyondSevenBitsMessage.
std::u16string addressText(std::uint8_t address) { return u"&H" + calc::IntToHex(address, 2); }

std::u16string noAnswerMessage(Millis limit)
{
    return u"The Pico did not answer: no prompt (\"> \") within " + seconds(limit) +
           u" of a carriage return. Check that Velmora is connected to the Pico's console (the right serial "
           u"port, or its telnet address) and that the Pico has power. A program that runs without printing does "
           u"not answer either: stop it, or choose Interrupt (Ctrl-C).";
}

std::u16string programRunningMessage(std::string_view lastLine)
{
    return u"A program is running on the Pico: it printed " + quoted(lastLine) +
           u" but gave no prompt. Velmora does not stop a program on its own: end it, or choose Interrupt "
           u"(Ctrl-C), and try again.";
}

std::u16string connectionClosedMessage()
{
    return u"The connection to the Pico is lost. Check the USB cable (or the Pico's Wi-Fi for telnet), "
           u"connect again and repeat the request.";
}

std::u16string noEchoMessage(std::string_view line, Millis limit)
{
    return u"The Pico did not echo " + quoted(line) + u" within " + seconds(limit) +
           u": the connection is lost or the Pico has stopped. Connect again (reset the Pico if that does not "
           u"help) and repeat the request.";
}

std::u16string fellSilentMessage(std::string_view line, Millis limit)
{
    return u"The Pico stopped answering while it ran " + quoted(line) + u" (nothing for " + seconds(limit) +
           u"): the connection is lost or the Pico hangs. Connect again (reset the Pico if that does not help) "
           u"and repeat the request.";
}

std::u16string cutLineMessage(std::string_view line, std::size_t echoed, Millis limit)
{
    // The count of characters echoed is set against the line's full length, for example "only 40
    // of the 52 characters".
    return u"The Pico echoed only " + calc::IntToStr(static_cast<std::int64_t>(echoed)) + u" of the " +
           calc::IntToStr(static_cast<std::int64_t>(line.size())) + u" characters of " + quoted(line) +
           u" within " + seconds(limit) +
           u": its line editor takes no longer lines (choose a shorter command line), or the connection broke. "
           u"The line was erased and did not run.";
}

std::u16string transferMessage(const Target &target, int status)
{
    // Only status 1 gets the no-acknowledge text. Every other status gets the time-out text, so
    // callers pass only 1 or 2.
    if (status == 1)
        return u"No chip answers at " + where(target) +
               u" (MM.I2C 1: no acknowledge). Check the address (an INA226 answers at &H40 to &H4F, as its A0 "
               u"and A1 pins are wired), that the chip has power, and its SDA and SCL wires to the Pico.";
    return u"The I2C transfer to " + where(target) +
           u" timed out (MM.I2C 2): something holds the bus, usually SDA or SCL stuck low. Check the wiring and "
           u"the pull-up resistors, switch the chip off and on, and try again.";
}

std::u16string wrongChipMessage(const Target &target, std::uint16_t manufacturer, std::uint16_t die)
{
    // The IDs read are set beside the datasheet's constants, each shown as four hex digits.
    return u"The chip at " + where(target) + u" is not an INA226: its manufacturer ID reads " + hex(manufacturer) +
           u" and its die ID " + hex(die) + u", where an INA226 reads " + hex(calc::kManufacturerId) + u" and " +
           hex(calc::kDieId) + u". Velmora writes nothing to it: check the address, or insist to write anyway.";
}

std::u16string noPinsMessage(const Target &target, std::string_view picoError)
{
    // The bus is named after the channel's command. The console's words are quoted with an "Error
    // : " prefix ahead of picoError.
    return u"The Pico's " + widen(busCommand(target.channel)) + u" bus is not ready (it answered " +
           quoted("Error : " + std::string(picoError)) +
           u"). Give its SDA and SCL pins (GP0 and GP1, say) and Velmora opens it for the request and closes it "
           u"again, or open it in your program first.";
}

std::u16string wrongPinsMessage(std::u16string_view fault)
{
    return std::u16string(fault) + u". Nothing was sent to the Pico: give pins that carry that bus.";
}

std::u16string noChannelMessage(int channel)
{
    return u"A WebMite has no I2C channel " + calc::IntToStr(channel) +
           u": channel 1 is I2C, channel 2 is I2C2. Nothing was sent to the Pico.";
}

std::u16string beyondSevenBitsMessage(std::uint8_t address)
{
    return u"No chip can answer at " + addressText(address) +
           u": I2C addresses have 7 bits, &H00 to &H7F (an INA226's are &H40 to &H4F). Nothing was sent to the "
           u"Pico.";
}

std::u16string picoErrorMessage(std::string_view line, std::string_view picoError)
{
    return u"The Pico answered " + quoted("Error : " + std::string(picoError)) + u" to " + quoted(line) +
           u". Check the Pico's settings named there and try again.";
}

std::u16string unexpectedAnswerMessage(std::string_view line, std::string_view answer)
{
    return u"The Pico's answer to " + quoted(line) + u" is not what Velmora asked for: " + quoted(answer) +
           u". Something else may be using the console, or its line editor cut the line: try again.";
}

std::u16string garbledEchoMessage(std::string_view line, std::string_view echo)
{
    return u"The Pico echoed " + quoted(echo) + u" for " + quoted(line) +
           u": the line arrived garbled, so it was erased and did not run. Check the cable or the connection, and "
           u"that no other program uses the console, and try again.";
}

std::u16string readBackMessage(const ReadBack &check)
{
    // A pointer missing from the register table is named by its own hex value instead of a title.
    const calc::RegisterDef *def = calc::findRegister(check.pointer);
    const std::u16string name = def ? calc::registerTitle(*def) : calc::hexWithSuffix(check.pointer, 2);
    // The expected value is masked with the kept bits, so bits the chip does not keep, such as a
    // reset bit, never show up as a mismatch.
    return u"The " + name + u" register reads " + hex(check.actual) + u" after the write, where the bits it keeps (" +
           hex(check.kept) + u") should read " + hex(static_cast<std::uint16_t>(check.expected & check.kept)) +
           u": the write did not take. Check the wiring and the address, and write again.";
}

std::u16string badStatementMessage(std::u16string_view why)
{
    return std::u16string(why) + u". Nothing was sent to the Pico.";
}

std::u16string busyMessage()
{
    return u"The Pico is still busy with the request before; wait for its answer, or choose Interrupt.";
}

std::u16string interruptedMessage()
{
    return u"Interrupted (Ctrl-C) before the Pico finished; what it had not done yet is not done.";
}

std::u16string breakIgnoredMessage(Millis limit)
{
    return u"The Pico did not come back to its prompt within " + seconds(limit) +
           u" of Ctrl-C: the program may have turned the break key off (OPTION BREAK 0), or the connection is "
           u"lost. Reset the Pico to stop it.";
}

std::u16string openedBusNote(const Target &target, bool setPins)
{
    // The pin-setting line is named ahead of the open line only when pins were both given and
    // asked to be set; otherwise only the open line is named.
    std::u16string how = widen(openLine(target.channel));
    if (setPins && target.pins)
        how = widen(setPinsLine(target.channel, *target.pins)) + u" and " + how;
    return u"Velmora opened the bus with " + how + u" and closes it again with " +
           widen(closeLine(target.channel)) + u".";
}

std::u16string forcedNote(std::uint16_t manufacturer, std::uint16_t die)
{
    return u"Written as you insisted, though the chip's IDs read " + hex(manufacturer) + u" and " + hex(die) +
           u", not an INA226's.";
}

} // namespace console
