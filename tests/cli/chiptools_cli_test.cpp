/*
 * Checks the decode and reading commands, the panels' statements for other hosts, and the faults
 * of all three. Most tables are CliCase lists that give arguments, exit status and the expected
 * standard output and error, and expectRuns runs each one. Separate runCli tests check usage
 * faults, a megabyte-long batch request and the help listing. The worked numbers in the expected
 * texts show the register arithmetic the commands follow.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/cli/clicases.h"

namespace {

// Worked timing: averaging 16 with shunt-only conversions of 588 µs takes 16 × 588 = 9408 µs, or
// 1000000 ÷ 9408 ≈ 106.29 readings a second. Calibration 5120 is 2.5 times 2048, and with 0.001 Ω
// the current register ends at 32767 × 0.001 = 32.767 A, before the shunt range's 32767 × 2.5 µV ÷
// 0.001 Ω = 81.9175 A.
const CliCase kDecodeCases[] = {
    {{"--decimal-separator", ".", "decode", "I2C WRITE &H40,&H00,&H03,&H00,&H44,&H9D"}, 0,
     "I2C address: &H40 (64)\n"
     "Register: configuration (00h)\n"
     "Value: 449Dh (17565)\n"
     "Reset: no\n"
     "Averaging: 16\n"
     "Bus voltage conversion time: 332 \xc2\xb5s\n"
     "Shunt voltage conversion time: 588 \xc2\xb5s\n"
     "Mode: Shunt volt continuous\n"
     "Time per reading: 9408 \xc2\xb5s\n"
     "Readings per second: 106.292517006803\n"
     "Statement: I2C WRITE &H40,&H00,&H03,&H00,&H44,&H9D\n",
     ""},
    {{"--decimal-separator", ",", "decode", "i2c write 65, 0, 3, 5, &h14, 0", "--shunt", "0,001", "--host",
      "i2cset"}, 0,
     "I2C address: &H41 (65)\n"
     "Register: calibration (05h)\n"
     "Value: 1400h (5120)\n"
     "Current register steps per shunt voltage step: 2,5\n"
     "Range that ends first: the current register's\n"
     "Current LSB: 0,001 A\n"
     "Power LSB: 0,025 W\n"
     "Largest current in the current register: 32,767 A\n"
     "Largest current in the shunt voltage range: 81,9175 A\n"
     "Statement: i2cset -y 1 0x41 0x05 0x14 0x00 i\n",
     ""},
    {{"--json", "--decimal-separator", ".", "decode", "&H41,&H27", "--register", "configuration", "--address", "&H10",
      "--host", "micropython"}, 0,
     "{\"action\":\"decode\",\"error\":null,\"fields\":["
     "{\"caption\":\"I2C address\",\"key\":\"address\",\"name\":\"address\",\"text\":\"&H10 (16)\"},{\"caption\":\"Register\",\"key\":\"register\",\"name\":\"register\",\"text\":\"configuration (00h)\"},"
     "{\"caption\":\"Value\",\"key\":\"value\",\"name\":\"value\",\"text\":\"4127h (16679)\"},{\"caption\":\"Reset\",\"key\":\"reset\",\"name\":\"reset\",\"text\":\"no\"},"
     "{\"caption\":\"Averaging\",\"key\":\"averaging\",\"name\":\"averaging\",\"text\":\"1\"},{\"caption\":\"Bus voltage conversion time\",\"key\":\"bus_time\",\"name\":\"bus-time\",\"text\":\"1100 \xc2\xb5s\"},"
     "{\"caption\":\"Shunt voltage conversion time\",\"key\":\"shunt_time\",\"name\":\"shunt-time\",\"text\":\"1100 \xc2\xb5s\"},{\"caption\":\"Mode\",\"key\":\"mode\",\"name\":\"mode\",\"text\":\"Shunt and bus continuous\"},"
     "{\"caption\":\"Time per reading\",\"key\":\"reading_time\",\"name\":\"reading-time\",\"text\":\"2200 \xc2\xb5s\"},{\"caption\":\"Readings per second\",\"key\":\"readings_per_second\",\"name\":\"readings-per-second\",\"text\":\"454.545454545455\"},"
     "{\"caption\":\"Statement\",\"key\":\"statement\",\"name\":\"statement\",\"text\":\"i2c.writeto_mem(0x10, 0x00, b'\\\\x41\\\\x27')\"}],"
     "\"notes\":[],\"option\":null,\"warnings\":[\"No INA226 answers at &H10: its addresses are &H40 to &H4F, set by its pins A0 and A1\"]}\n",
     ""},
    {{"decode", "I2C WRITE &H40,&H00,&H03,&H01,&H08,&H00"}, 1, "",
     "velmora-cli: Pointer '&H01' at character 26 names the shunt voltage register, which is read-only.\n"},
    {{"decode", "I2C WRITE &H40, &H00,&H03,&H05,&H08"}, 1, "",
     "velmora-cli: Byte count '&H03' at character 22 does not match the 2 bytes that follow.\n"},
    {{"--json", "decode", "I2C WRITE &H40,\t&H00"}, 1,
     "{\"action\":\"decode\",\"error\":\"Tab at character 16; only blanks may separate the parts.\","
     "\"fields\":[],\"notes\":[],\"option\":null,\"warnings\":[]}\n",
     ""},
};

// The error positions are 1-based characters: "I2C WRITE " takes 10, so &H40 starts at 11 and the
// pointer &H01 at 26. A fault inside the statement gives status 1, not the usage status 2.
TEST(VelmoraCliDecode, SaysWhatAStatementWrites)
{
    expectRuns(kDecodeCases);
}

// Worked first case: 10 A at a 0.001 A LSB is 10000 (2710h); 10 A × 0.002 Ω = 0.02 V, or 8000
// steps of 2.5 µV; 12 V is 9600 steps of 1.25 mV; power is 10000 × 9600 ÷ 20000 = 4800 steps of
// 0.025 W, which is 120 W.
const CliCase kReadingCases[] = {
    {{"--decimal-separator", ".", "reading", "--current", "10", "--bus", "12", "--shunt", "0.002", "--calibration",
      "2560"}, 0,
     "Calibration: 0A00h (2560)\n"
     "Current LSB: 0.001 A\n"
     "Power LSB: 0.025 W\n"
     "Shunt voltage register: 1F40h (8000)\n"
     "Shunt voltage read: 0.02 V\n"
     "Shunt voltage error: 0 V\n"
     "Bus voltage register: 2580h (9600)\n"
     "Bus voltage read: 12 V\n"
     "Bus voltage error: 0 V\n"
     "Current register: 2710h (10000)\n"
     "Current read: 10 A\n"
     "Current error: 0 A\n"
     "Power register: 12C0h (4800)\n"
     "Power read: 120 W\n"
     "Power error: 0 W\n",
     ""},
    {{"--json", "--decimal-separator", ",", "reading", "--current", "40", "--bus", "1,25"}, 0,
     "{\"action\":\"reading\",\"error\":null,\"fields\":["
     "{\"caption\":\"Calibration\",\"key\":\"calibration\",\"name\":\"calibration\",\"text\":\"0800h (2048)\"},{\"caption\":\"Current LSB\",\"key\":\"current_lsb\",\"name\":\"current-lsb\",\"text\":\"0,001 A\"},"
     "{\"caption\":\"Power LSB\",\"key\":\"power_lsb\",\"name\":\"power-lsb\",\"text\":\"0,025 W\"},"
     "{\"caption\":\"Shunt voltage register\",\"key\":\"shunt_voltage_register\",\"name\":\"shunt-voltage-register\",\"text\":\"7FFFh (32767)\"},"
     "{\"caption\":\"Shunt voltage read\",\"key\":\"shunt_voltage\",\"name\":\"shunt-voltage\",\"text\":\"0,0819175 V\"},{\"caption\":\"Shunt voltage error\",\"key\":\"shunt_voltage_error\",\"name\":\"shunt-voltage-error\",\"text\":\"-0,0180825 V\"},"
     "{\"caption\":\"Bus voltage register\",\"key\":\"bus_voltage_register\",\"name\":\"bus-voltage-register\",\"text\":\"03E8h (1000)\"},{\"caption\":\"Bus voltage read\",\"key\":\"bus_voltage\",\"name\":\"bus-voltage\",\"text\":\"1,25 V\"},"
     "{\"caption\":\"Bus voltage error\",\"key\":\"bus_voltage_error\",\"name\":\"bus-voltage-error\",\"text\":\"0 V\"},"
     "{\"caption\":\"Current register\",\"key\":\"current_register\",\"name\":\"current-register\",\"text\":\"7FFFh (32767)\"},{\"caption\":\"Current read\",\"key\":\"current\",\"name\":\"current\",\"text\":\"32,767 A\"},"
     "{\"caption\":\"Current error\",\"key\":\"current_error\",\"name\":\"current-error\",\"text\":\"-7,233 A\"},"
     "{\"caption\":\"Power register\",\"key\":\"power_register\",\"name\":\"power-register\",\"text\":\"0666h (1638)\"},{\"caption\":\"Power read\",\"key\":\"power\",\"name\":\"power\",\"text\":\"40,95 W\"},"
     "{\"caption\":\"Power error\",\"key\":\"power_error\",\"name\":\"power-error\",\"text\":\"-9,05 W\"}],\"notes\":[],\"option\":null,"
     "\"warnings\":[\"The shunt voltage register is held at its end, 7FFFh (32767): the shunt voltage, 0,1 V, "
     "rounds to a step beyond it\"]}\n",
     ""},
    // an input the chip cannot have names its option, as the calculators' conversions do
    {{"reading", "--current", "1", "--bus", "12", "--shunt", "0"}, 1, "",
     "velmora-cli: --shunt: The shunt resistance must be above 0 ohms.\n"},
    {{"reading", "--current", "1", "--bus", "12", "--shunt", "1e-9"}, 1, "",
     "velmora-cli: --shunt: The calibration this shunt needs, 5120000000, is beyond what the calibration register "
     "holds, 0 to 32767.\n"},
    {{"--json", "reading", "--current", "1", "--bus", "12", "--calibration", "0"}, 1,
     "{\"action\":\"reading\",\"error\":\"Calibration 0 leaves the current and power registers at zero; give the "
     "value your program writes.\",\"fields\":[],\"notes\":[],\"option\":\"calibration\",\"warnings\":[]}\n",
     ""},
    // values inside the registers' reach give no warning; ties go to the even step
    {{"--decimal-separator", ".", "reading", "--current", "-32.768", "--bus", "40.9593749"}, 0,
     "Calibration: 0800h (2048)\n"
     "Current LSB: 0.001 A\n"
     "Power LSB: 0.025 W\n"
     "Shunt voltage register: 8000h (-32768)\n"
     "Shunt voltage read: -0.08192 V\n"
     "Shunt voltage error: 0 V\n"
     "Bus voltage register: 7FFFh (32767)\n"
     "Bus voltage read: 40.95875 V\n"
     "Bus voltage error: -0.0006249 V\n"
     "Current register: 8000h (-32768)\n"
     "Current read: -32.768 A\n"
     "Current error: 0 A\n"
     "Power register: D1B5h (53685)\n"
     "Power read: 1342.125 W\n"
     "Power error: -0.0317967232 W\n"
     "Warning: The bus voltage is above the chip's 0 to 36 V input range\n",
     ""},
};

// Worked second case: calibration 2048 with a 0.001 A LSB fits 0.0025 Ω, so 40 A gives 0.1 V,
// 40000 steps, held at 7FFFh, and power is 32767 × 1000 ÷ 20000 = 1638.35, kept as 1638. In the
// third, 32768 × 32767 ÷ 20000 ≈ 53685.45 gives the unsigned D1B5h even though the current is
// negative.
TEST(VelmoraCliReading, ModelsTheRegistersTheChipReports)
{
    expectRuns(kReadingCases);
}

// The panels' statements for other hosts; a failing conversion is the step that fails.
const CliCase kHostCases[] = {
    {{"--decimal-separator", ".", "calibration", "--host", "arduino"}, 0,
     "Max current: 32.768\n"
     "Calibration decimal: 2048\n"
     "Calibration hex: &H08 &H00\n"
     "Statement: Wire.beginTransmission(0x40); Wire.write(0x05); "
     "Wire.write(0x08); Wire.write(0x00); Wire.endTransmission();\n",
     ""},
    {{"configuration", "--address", "&H41", "--host", "micropython"}, 0,
     "Statement: i2c.writeto_mem(0x41, 0x00, b'\\x42\\x49')\n", ""},
    {{"--json", "--decimal-separator", ".", "current-correction", "--displayed", "10", "--metered", "10.2", "--host",
      "i2cset"}, 0,
     "{\"action\":\"current-correction\",\"error\":null,\"fields\":["
     "{\"key\":\"statement\",\"name\":\"LabeledEdit5\",\"text\":\"i2cset -y 1 0x40 0x05 0x08 0x29 i\"}],\"option\":null}\n", ""},
    {{"configuration", "--host", "webmite", "--address", "x"}, 0,
     "Statement: I2C WRITE x,&H00,&H03,&H00,&H42,&H49\n", ""},
    // what a host's form cannot keep is noted on standard error (and in the JSON); i2cset gets
    // -a for an address it reserves
    {{"--decimal-separator", ".", "decode", "I2C WRITE &H40,&H01,&H03,&H07,&H00,&H10", "--host", "i2cset"}, 0,
     "I2C address: &H40 (64)\n"
     "Option: 1: the Pico keeps the bus after the bytes (no stop)\n"
     "Register: alert limit (07h)\n"
     "Value: 0010h (16)\n"
     "As a shunt voltage limit: 0.04 mV\n"
     "As a bus voltage limit: 0.02 V\n"
     "As a power limit: 16 power LSBs\n"
     "Statement: i2cset -y 1 0x40 0x07 0x00 0x10 i\n",
     "velmora-cli: note: i2cset ends every write with a stop: the statement's option 1 (keep the bus, no stop after "
     "the bytes) is not kept\n"},
    {{"--json", "decode", "I2C2 WRITE &H40,&H00,&H03,&H06,&H00,&H00", "--host", "micropython"}, 0,
     "{\"action\":\"decode\",\"error\":null,\"fields\":[{\"caption\":\"I2C address\",\"key\":\"address\",\"name\":\"address\",\"text\":\"&H40 (64)\"},"
     "{\"caption\":\"I2C channel\",\"key\":\"channel\",\"name\":\"channel\",\"text\":\"2 (I2C2)\"},"
     "{\"caption\":\"Register\",\"key\":\"register\",\"name\":\"register\",\"text\":\"mask/enable (06h)\"},"
     "{\"caption\":\"Value\",\"key\":\"value\",\"name\":\"value\",\"text\":\"0000h (0)\"},"
     "{\"caption\":\"Alert function\",\"key\":\"alert_function\",\"name\":\"alert-function\",\"text\":\"none\"},"
     "{\"caption\":\"Alert on conversion ready\",\"key\":\"conversion_ready_alert\",\"name\":\"conversion-ready-alert\",\"text\":\"no\"},"
     "{\"caption\":\"Alert polarity\",\"key\":\"alert_polarity\",\"name\":\"alert-polarity\",\"text\":\"active low\"},"
     "{\"caption\":\"Alert latch\",\"key\":\"alert_latch\",\"name\":\"alert-latch\",\"text\":\"off: the pin follows the condition\"},"
     "{\"caption\":\"Statement\",\"key\":\"statement\",\"name\":\"statement\",\"text\":\"i2c.writeto_mem(0x40, 0x06, b'\\\\x00\\\\x00')\"}],"
     "\"notes\":[\"The statement writes on WebMite's second I2C channel (I2C2); the MicroPython form writes on "
     "whichever bus i2c was made for\"],\"option\":null,\"warnings\":[]}\n",
     ""},
    {{"--decimal-separator", ".", "calibration", "--address", "&H07", "--host", "i2cset"}, 0,
     "Max current: 32.768\nCalibration decimal: 2048\nCalibration hex: &H08 &H00\n"
     "Statement: i2cset -y -a 1 0x07 0x05 0x08 0x00 i\n",
     ""},
    // an address no host can take names --address and the place within its own text
    {{"--decimal-separator", ".", "calibration", "--address", "&H80", "--host", "i2cset"}, 1,
     "Max current: 32.768\nCalibration decimal: 2048\nCalibration hex: &H08 &H00\n",
     "velmora-cli: --address: Address '&H80' at character 1 is outside 0 to 127.\n"},
    {{"--decimal-separator", ".", "calibration", "--address", "zz", "--host", "micropython"}, 1,
     "Max current: 32.768\nCalibration decimal: 2048\nCalibration hex: &H08 &H00\n",
     "velmora-cli: --address: Expected the address at character 1.\n"},
    {{"configuration", "--address", "0x40", "--host", "arduino"}, 1, "",
     "velmora-cli: --address: 'x' at character 2 is not a decimal digit.\n"},
    {{"--json", "configuration", "--address", "64,0,3,5,8,0 '", "--host", "i2cset"}, 1,
     "{\"action\":\"configuration\",\"error\":\"Expected the end after the address at character 3.\",\"fields\":[],"
     "\"option\":\"address\"}\n",
     ""},
    {{"decode", "&H08,&H00", "--address", "&H4 1"}, 1, "",
     "velmora-cli: --address: Blank inside a number at character 4.\n"},
};

// The conversions run before the statement, so with a refused address the calculated lines are
// already printed and the status is 1. i2cset gets -a for &H07, and the webmite host copies the
// address text "x" unchecked. A form that cannot keep an option adds a note on standard error, or
// in notes with --json, without failing.
TEST(VelmoraCliHost, WritesThePanelsStatementsForOtherHosts)
{
    expectRuns(kHostCases);
}

// Usage faults print only to standard error: the reason, then the help line of the command given,
// or of the program for a misplaced global option.
TEST(VelmoraCliChipTools, RejectsBadUsageWithStatusTwo)
{
    const std::pair<std::vector<std::string>, std::string> usages[] = {
        {{"decode"}, "velmora-cli: decode needs the statement or byte pair to read\nTry 'velmora-cli decode --help'.\n"},
        {{"decode", "&H08,&H00", "stray"},
         "velmora-cli: unexpected argument 'stray'\nTry 'velmora-cli decode --help'.\n"},
        {{"decode", "&H08,&H00", "--host", "esp-idf"},
         "velmora-cli: 'esp-idf' is not a host; valid hosts: webmite, micropython, arduino, i2cset\n"
         "Try 'velmora-cli decode --help'.\n"},
        {{"decode", "&H08,&H00", "--shunt", "--host", "i2cset"},
         "velmora-cli: missing value after '--shunt' ('--host' is an option; --shunt=--host gives it as the value)\n"
         "Try 'velmora-cli decode --help'.\n"},
        {{"decode", "--json", "&H08,&H00"},
         "velmora-cli: --json is a global option: give it before the command\nTry 'velmora-cli --help'.\n"},
        {{"reading", "--bus", "12"}, "velmora-cli: reading needs --current\nTry 'velmora-cli reading --help'.\n"},
        {{"reading", "--current", "1"}, "velmora-cli: reading needs --bus\nTry 'velmora-cli reading --help'.\n"},
        {{"shunt-current", "--host", "arduino"},
         "velmora-cli: unknown option '--host'\nTry 'velmora-cli shunt-current --help'.\n"},
        // a value that is none of the option's choices, or an option the text does not take
        {{"decode", "&H08,&H00", "--register", "power"},
         "velmora-cli: --register: The power register (03h) is read-only\nTry 'velmora-cli decode --help'.\n"},
        {{"decode", "&H08,&H00", "--register", "foo"},
         "velmora-cli: --register: 'foo' names no INA226 register; the writable ones are configuration, calibration, "
         "mask-enable and alert-limit\nTry 'velmora-cli decode --help'.\n"},
        {{"decode", "&H08,&H00", "--register", "&H1G"},
         "velmora-cli: --register: 'G' at character 4 is not a hexadecimal digit\nTry 'velmora-cli decode --help'.\n"},
        {{"decode", "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", "--register", "calibration"},
         "velmora-cli: --register: A statement names its own register; a register is given only with a byte pair\n"
         "Try 'velmora-cli decode --help'.\n"},
        {{"decode", "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", "--address", "&H41"},
         "velmora-cli: --address: A statement names its own address; an address is given only with a byte pair\n"
         "Try 'velmora-cli decode --help'.\n"},
    };
    for (const auto &[arguments, message] : usages) {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.front();
        EXPECT_TRUE(result.out.empty()) << arguments.front();
        // Standard error is compared exactly, both lines included.
        EXPECT_EQ(result.err, message) << arguments.front();
    }
}

// A failure names the one option whose value causes it, in text and in JSON; none when the
// text itself cannot be read.
const CliCase kFaultCases[] = {
    {{"reading", "--current", "abc", "--bus", "12"}, 1, "",
     "velmora-cli: --current: 'abc' is not a valid floating point value.\n"},
    {{"--json", "reading", "--current", "1", "--bus", "x"}, 1,
     "{\"action\":\"reading\",\"error\":\"'x' is not a valid floating point value.\",\"fields\":[],"
     "\"notes\":[],\"option\":\"bus\",\"warnings\":[]}\n",
     ""},
    {{"reading", "--current", "1", "--bus", "12", "--calibration", "x"}, 1, "",
     "velmora-cli: --calibration: Expected the calibration at character 1.\n"},
    {{"decode", "&H08,&H00", "--shunt", "1x"}, 1, "", "velmora-cli: --shunt: '1x' is not a valid floating point value.\n"},
    {{"decode", "garbage", "--shunt", "x"}, 1, "", "velmora-cli: Expected I2C WRITE at character 1.\n"},
};

// Each fault names the one option at fault, in the text prefix or in "option". With "garbage" and
// a bad --shunt, only the statement's error appears with no option, so the text is read before the
// shunt.
TEST(VelmoraCliChipTools, NameTheOptionAtFault)
{
    expectRuns(kFaultCases);
}

// A request of a megabyte is answered, not computed with for minutes: a number read exactly
// has at most 1000 characters, and a longer one is refused naming its option and the limit.
// The lines after it are answered as usual.
TEST(VelmoraCliChipTools, AnswerAMegabyteRequestInBatch)
{
    // "0." plus 999997 zeros plus "1" is 1000000 characters, the length quoted in the refusal.
    const std::string megabyte = "0." + std::string(999997, '0') + "1";
    const CliResult result =
        runCli({"--decimal-separator", ".", "batch"},
               {.input = "{\"action\":\"reading\",\"current\":\"" + megabyte + "\",\"bus\":\"12\"}\n"
                         "{\"action\":\"decode\",\"text\":\"&H08,&H00\",\"shunt\":\"" + megabyte + "\"}\n"
                         "{\"action\":\"decode\",\"text\":\"&H08,&H00\",\"shunt\":\"0.0025\"}\n"});
    // Status 1 because two of the three lines fail.
    EXPECT_EQ(result.exitCode, 1);
    std::istringstream answers(result.out);
    std::string line;
    const std::string refused = "\"error\":\"The text is 1000000 characters long; a number may be at most 1000.\"";
    // The first two answers are the refusals, in input order, naming current and then shunt.
    for (const std::string option : {"current", "shunt"}) {
        ASSERT_TRUE(std::getline(answers, line)) << result.err;
        EXPECT_NE(line.find(refused), std::string::npos) << line;
        EXPECT_NE(line.find("\"option\":\"" + option + "\""), std::string::npos) << line;
    }
    ASSERT_TRUE(std::getline(answers, line)) << result.err;
    // The third line still runs: calibration 2048 with 0.0025 Ω gives a current LSB of 0.001 A.
    EXPECT_NE(line.find("\"text\":\"0.001 A\""), std::string::npos) << line;
    // Exactly three answers, one per input line.
    EXPECT_FALSE(std::getline(answers, line)) << line;
}

TEST(VelmoraCliChipTools, AreListedAndAnswerHelp)
{
    const CliResult help = runCli({"--help"});
    // Both commands appear as entries in the global help, between two-space gaps.
    EXPECT_NE(help.out.find("  decode  "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  reading  "), std::string::npos) << help.out;
    const CliResult decodeHelp = runCli({"decode", "--help"});
    EXPECT_EQ(decodeHelp.exitCode, 0);
    // The decode help shows its usage line with the global options placed before the command.
    EXPECT_NE(decodeHelp.out.find("[global options] decode [options] TEXT"), std::string::npos) << decodeHelp.out;
}

} // namespace
