#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ina226/statementdecoder.h"

namespace calc {

// Programs that can send a register write to the chip. Each writes the same bytes in the
// same order: the register pointer, then the value's high byte, then its low byte; the
// INA226 takes its registers most significant byte first.
enum class I2CHost { WebMite, MicroPython, Arduino, I2CSet };

struct HostDef {
    I2CHost host;
    std::string_view name; // the value of velmora-cli's --host
};

std::span<const HostDef> i2cHosts();
const HostDef *findHost(std::string_view name);

// The register write as the host's code, on one line.
//   WebMite:     I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00
//   MicroPython: i2c.writeto_mem(0x40, 0x05, b'\x0a\x00')
//   Arduino:     Wire.beginTransmission(0x40); Wire.write(0x05); Wire.write(0x0a);
//                Wire.write(0x00); Wire.endTransmission();
//   i2cset:      i2cset -y 1 0x40 0x05 0x0a 0x00 i
// i2cset refuses addresses outside 0x08 to 0x77 unless told with -a, which it then gets:
//   i2cset -y -a 1 0x07 0x05 0x0a 0x00 i
std::u16string hostCode(I2CHost host, const RegisterWrite &write);

// What the host's form of the write cannot keep of the WebMite statement it was read from,
// one sentence each: option 1 (no stop after the bytes) for i2cset, which always ends with a
// stop, and the second channel (I2C2) for every host but WebMite, whose forms do not say
// which bus they write on. Empty when the form keeps everything.
std::vector<std::u16string> hostNotes(I2CHost host, const RegisterWrite &write);

// A statement as a panel printed it, for another host. The WebMite form stays exactly as it
// was (with the address text as typed); for the others the address text must be one 7-bit
// number in a statement's forms, and fails with readAddress's message, its position
// counted within the address text, as the user typed it:
//   statementForHost(I2CHost::I2CSet, u"I2C WRITE zz,&H00,&H03,&H05,&H08,&H00") raises
//   "Expected the address at character 1"
// A statement in another form than the panels' is read with readStatement.
std::u16string statementForHost(I2CHost host, std::u16string_view webmiteStatement);

} // namespace calc
