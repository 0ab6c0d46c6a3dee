#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/pins.h"

namespace console {

// The MMBasic command lines Velmora types at the WebMite's prompt, and how it reads their
// answers. Every I2C transfer is followed by a print of MM.I2C (0 done, 1 no acknowledge,
// 2 time-out), so no transfer's outcome goes unseen.

// "I2C" or "I2C2": the command of the channel.
std::string busCommand(int channel);

// "SETPIN GP0,GP1,I2C", "I2C OPEN 100,1000" (100 kHz, transfers time out after 1000 ms),
// "I2C CLOSE".
std::string setPinsLine(int channel, I2CPins pins);
std::string openLine(int channel);
std::string closeLine(int channel);

// Prints the status of the last transfer on a line of its own: " 0".
inline constexpr std::string_view kStatusQuery = "?MM.I2C";

// Declares the array reads land in: "DIM vm%(1)". The console's answer when it exists
// already ("Error : VM already declared"), and when it is gone (a program run in between
// clears the prompt's variables: "Error : VM is not declared").
std::string declareLine();
bool isDeclared(std::string_view picoError);
bool isUndeclared(std::string_view picoError);

// One register read: the pointer write, its status, a two-byte read and its status and bytes
// on one line, " 0 0 84 73" for 5449h.
//   registerRead(1, 0x40, 0xFE) gives
//   "I2C WRITE 64,0,1,254:?MM.I2C;:I2C READ 64,0,2,vm%():?MM.I2C;vm%(0);vm%(1)"
std::string registerRead(int channel, std::uint8_t address, std::uint8_t pointer);

// A command line of reads and the registers it reads, in order.
struct ReadLine {
    std::string text;
    std::vector<std::uint8_t> pointers;
};

// The reads packed into as few lines as fit `longest` characters each, after `prefix` on the
// first line (joined with ":"); every read fits a line of its own.
std::vector<ReadLine> readLines(int channel, std::uint8_t address, std::span<const std::uint8_t> pointers,
                                std::size_t longest, std::string_view prefix = {});

// One register's answer: the status of the pointer write and of the read, and the value.
struct ReadAnswer {
    std::uint8_t pointer = 0;
    int pointerStatus = 0;
    int readStatus = 0;
    std::uint16_t value = 0;
};

// The whole numbers of an answer line: " 0 0 84 73" gives {0, 0, 84, 73}; nothing when the
// line holds anything else.
std::optional<std::vector<long>> numbersOf(std::string_view line);

// The answers of a read line, from its output lines (blank lines skipped): nothing when they
// are not one line of four numbers for each register.
std::optional<std::vector<ReadAnswer>> readAnswers(const ReadLine &line, std::span<const std::string> output);

} // namespace console
