#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/readback.h"
#include "console/result.h"
#include "console/target.h"

namespace console {

// The failures' messages: each says what failed and what to do. Text the Pico printed is
// quoted as the console stream left it (printable ASCII), cut to a readable length.

std::u16string noAnswerMessage(Millis limit);
std::u16string programRunningMessage(std::string_view lastLine);
std::u16string connectionClosedMessage();
std::u16string noEchoMessage(std::string_view line, Millis limit);
std::u16string fellSilentMessage(std::string_view line, Millis limit);
// The echo stopped short of the line typed.
std::u16string cutLineMessage(std::string_view line, std::size_t echoed, Millis limit);
// MM.I2C 1 or 2 after a transfer with the chip at the target's address.
std::u16string transferMessage(const Target &target, int status);
std::u16string wrongChipMessage(const Target &target, std::uint16_t manufacturer, std::uint16_t die);
// The bus is not open (or its pins not set) and no pins were given; `picoError` is the
// console's own words.
std::u16string noPinsMessage(const Target &target, std::string_view picoError);
std::u16string wrongPinsMessage(std::u16string_view fault);
std::u16string noChannelMessage(int channel);
std::u16string beyondSevenBitsMessage(std::uint8_t address);
std::u16string picoErrorMessage(std::string_view line, std::string_view picoError);
std::u16string unexpectedAnswerMessage(std::string_view line, std::string_view answer);
// The echo of a line being typed went astray: the line was erased.
std::u16string garbledEchoMessage(std::string_view line, std::string_view echo);
std::u16string readBackMessage(const ReadBack &check);
std::u16string badStatementMessage(std::u16string_view why);
std::u16string busyMessage();
std::u16string interruptedMessage();
std::u16string breakIgnoredMessage(Millis limit);

// Notes: the bus Velmora opened and closed again, a write to a chip with other IDs.
std::u16string openedBusNote(const Target &target, bool setPins);
std::u16string forcedNote(std::uint16_t manufacturer, std::uint16_t die);

// "&H40"
std::u16string addressText(std::uint8_t address);

} // namespace console
