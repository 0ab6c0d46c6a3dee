/*
 * Runs velmora-cli's chip commands against a ConsoleDoubleProcess started for each case, reached
 * over a pseudo-terminal or telnet and shaped by its own options. The arguments from where() that
 * reach it are appended unless the case names its own --port. Then the exit status and substrings
 * of the outputs are checked. Other tests check that a refused write leaves the calibration
 * register as it was, that --dry-run prints the lines it would send without a device, and that
 * usage faults exit with status 2 and point at the command's help.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/consoledoubleprocess.h"
#include "tests/cli/runcli.h"

namespace {

using Serves = ConsoleDoubleProcess::Serves;

// Decodes as a write of 0800h (2048) to the calibration register, 05h, at address &H40, the
// address at which the double's chip answers in these cases.
const std::string kCalibration = "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00";

// find("") is 0, so an empty errHas checks nothing about standard error, whereas an empty outHas
// requires standard output to be empty.
struct ChipCase {
    const char *name;
    Serves serves;
    std::vector<std::string> pico; // the double's options
    std::vector<std::string> arguments;
    int exitCode;
    std::string outHas; // empty: no output expected
    std::string errHas;
};

// Each operation over a pseudo-terminal (the serial port's path) and over telnet, and each
// fault the Pico or its bus can show, with what velmora-cli says.
const std::vector<ChipCase> kCases{
    {"read over the serial port", Serves::Pty, {"--bus-open"}, {"chip", "read"}, 0,
     "Register: manufacturer ID (FEh)\nValue: 5449h (21577)", ""},
    {"read over telnet", Serves::Telnet, {"--bus-open"}, {"chip", "read"}, 0, "Bus voltage: 12 V", ""},
    // A busy Pico reads what arrived since its last look in one piece, and drops a piece that
    // begins with a telnet command: what is typed must never follow an option's answer into it.
    {"read over telnet from a Pico that reads its socket every 100 ms", Serves::Telnet,
     {"--bus-open", "--read-interval", "100"}, {"chip", "read"}, 0, "Bus voltage: 12 V", ""},
    {"read as JSON", Serves::Pty, {"--bus-open", "--bus", "5"}, {"--json", "chip", "read"}, 0,
     "\"caption\":\"Bus voltage\",\"key\":\"bus-voltage\",\"text\":\"5 V\"", ""},
    {"write and read back", Serves::Pty, {"--bus-open"}, {"chip", "write", kCalibration}, 0,
     "Written: " + kCalibration + "\nRead back: 05h reads 0800h, as written", ""},
    {"write over telnet", Serves::Telnet, {"--bus-open"}, {"chip", "write", kCalibration}, 0, "as written", ""},
    {"a panel's statement sent", Serves::Pty, {"--bus-open"},
     {"--decimal-separator", ".", "calibration", "--shunt", "0.002", "--send"}, 0,
     "Statement: I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00\nWritten: I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00", ""},
    {"watch a reading", Serves::Pty, {"--bus-open", "--current", "2", "--bus", "5"},
     {"chip", "watch", "--count", "2", "--interval", "0.1"}, 0, "5 mV  5 V  ? A  ? W", "calibration register reads 0"},
    {"no chip at the address", Serves::Pty, {"--bus-open", "--no-chip"}, {"chip", "write", kCalibration}, 1, "",
     "No chip answers at &H40 on I2C (MM.I2C 1"},
    {"a bus held low", Serves::Pty, {"--bus-open", "--bus-stuck"}, {"chip", "read"}, 1, "",
     "timed out (MM.I2C 2)"},
    {"another chip's IDs", Serves::Pty, {"--bus-open", "--manufacturer-id", "0x1234"},
     {"chip", "write", kCalibration}, 1, "", "is not an INA226"},
    {"another chip's IDs, written as insisted", Serves::Pty, {"--bus-open", "--manufacturer-id", "0x1234"},
     {"chip", "write", "--force", kCalibration}, 0, "as written", "note: Written as you insisted"},
    {"a bus not open and no pins", Serves::Pty, {}, {"chip", "read"}, 1, "", "Give its SDA and SCL pins"},
    {"a bus opened with the pins given, and closed again", Serves::Pty, {}, {"chip", "read", "--sda", "GP0", "--scl", "GP1"},
     0, "Die ID: an INA226's", "closes it again with I2C CLOSE"},
    {"pins that cannot carry the channel", Serves::Pty, {}, {"chip", "read", "--sda", "GP2", "--scl", "GP3"}, 2, "",
     "GP2"},
    {"a running program left running", Serves::Pty, {"--bus-open", "--running-program"}, {"chip", "read"}, 1, "",
     "A program is running on the Pico"},
    {"a running program stopped when asked", Serves::Pty, {"--bus-open", "--running-program"},
     {"chip", "read", "--interrupt"}, 0, "Die ID: an INA226's", ""},
    {"a connection dropped in an answer", Serves::Telnet, {"--bus-open", "--drop-in-answer", "2"},
     {"chip", "write", kCalibration}, 1, "", "The connection to the Pico is lost"},
    {"no such serial port", Serves::Pty, {}, {"chip", "read", "--port", "/dev/ttyVELMORA-none"}, 1, "",
     "There is no serial port"},
};

TEST(VelmoraCliChip, TalksToThePicoAndSaysWhatFailed)
{
    for (const ChipCase &c : kCases) {
        // A new double for each case, so no register value or opened bus carries over from an
        // earlier case; it ends with the loop body.
        ConsoleDoubleProcess pico(c.serves, c.pico);
        // where() must give exactly two arguments, which are appended after the case's own
        // arguments to reach the double.
        ASSERT_EQ(pico.where().size(), 2u) << c.name;
        std::vector<std::string> arguments = c.arguments;
        // Only the missing-port case names its own --port; it must reach that nonexistent device,
        // so the double's arguments are left out there.
        const bool namesItsPort = std::find(arguments.begin(), arguments.end(), "--port") != arguments.end();
        if (!namesItsPort)
            arguments.insert(arguments.end(), pico.where().begin(), pico.where().end());
        const CliResult result = runCli(arguments);
        // Standard error is printed on a status mismatch, since it holds the reason.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        if (c.outHas.empty())
            EXPECT_EQ(result.out, "") << c.name;
        else
            EXPECT_NE(result.out.find(c.outHas), std::string::npos) << c.name << "\n" << result.out;
        EXPECT_NE(result.err.find(c.errHas), std::string::npos) << c.name << "\n" << result.err;
    }
}

// Nothing is written where the IDs, the pins or the address are wrong: the register reads as
// it did.
TEST(VelmoraCliChip, WritesNothingWhenTheChipIsNotTheOneMeant)
{
    // One write targets &H41 instead of &H40, the other gives the pins GP2 and GP3, which the
    // table above refuses with status 2.
    const std::vector<std::vector<std::string>> refused{
        {"chip", "write", "I2C WRITE &H41,&H00,&H03,&H05,&H08,&H00"},
        {"chip", "write", "--sda", "GP2", "--scl", "GP3", kCalibration},
    };
    for (const std::vector<std::string> &write : refused) {
        // A fresh double for each write, so the read below sees only what that one write could
        // have changed.
        ConsoleDoubleProcess pico(Serves::Pty, {"--bus-open"});
        ASSERT_EQ(pico.where().size(), 2u);
        std::vector<std::string> arguments = write;
        arguments.insert(arguments.end(), pico.where().begin(), pico.where().end());
        EXPECT_NE(runCli(arguments).exitCode, 0) << write.back();
        // Reads back from the same double after the refused write.
        const CliResult after = runCli({"--json", "chip", "read", pico.where()[0], pico.where()[1]});
        // Pointer 5 is the calibration register; 0 is what it holds before any write, whereas an
        // accepted kCalibration would leave 0800h.
        EXPECT_NE(after.out.find("\"pointer\":5,\"value\":0"), std::string::npos) << write.back() << after.out;
    }
}

TEST(VelmoraCliChip, DryRunPrintsTheLinesAndSendsNothing)
{
    // No port or telnet is given, so a dry run needs no device.
    const CliResult result = runCli({"chip", "write", "--dry-run", kCalibration});
    EXPECT_EQ(result.exitCode, 0);
    // Cuts standard output after its second line break: the inner find locates the first '\n', the
    // outer search starts just past it, and +1 keeps the second.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n', result.out.find('\n') + 1) + 1),
              "(carriage return)\nDIM vm%(1)\n");
    // "I2C WRITE 64,0,1,5" follows the statement's address, option, count, bytes order: address 64
    // (&H40), one byte, 5, which selects the calibration register again before it is read back.
    EXPECT_NE(result.out.find("\n" + kCalibration + "\n?MM.I2C:I2C WRITE 64,0,1,5:"), std::string::npos) << result.out;

    // --interrupt adds a Ctrl-C line before the carriage return.
    const CliResult send = runCli({"--decimal-separator", ".", "calibration", "--send", "--dry-run", "--interrupt"});
    EXPECT_EQ(send.exitCode, 0);
    EXPECT_NE(send.out.find("(Ctrl-C)\n(carriage return)\n"), std::string::npos) << send.out;
}

TEST(VelmoraCliChip, RefusesUsageFaultsWithStatusTwo)
{
    // The arguments, words of the message, and the command whose help it points at.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> faults{
        {{"chip", "read"}, "--port DEVICE", "chip read"},
        {{"chip", "read", "--port", "/dev/null", "--telnet", "pico"}, "not both", "chip read"},
        {{"chip", "read", "--telnet", "pico:70000"}, "no HOST or HOST:PORT", "chip read"},
        {{"chip", "read", "--port", "x", "--sda", "GP0"}, "together", "chip read"},
        {{"chip", "read", "--port", "x", "--channel", "3"}, "1 or 2", "chip read"},
        {{"chip", "watch", "--port", "x", "--interval", "0"}, "--interval", "chip watch"},
        {{"chip", "watch", "--port", "x", "--count", "0"}, "--count", "chip watch"},
        {{"chip", "watch", "--bogus"}, "unknown option '--bogus'", "chip watch"},
        {{"chip", "write", "--port", "x"}, "needs the statement", "chip write"},
        {{"chip", "ports", "stray"}, "unexpected argument 'stray'", "chip ports"},
        {{"chip", "blink"}, "unknown subcommand 'blink'", "chip"},
        {{"calibration", "--port", "x"}, "give --send too", "calibration"},
        {{"calibration", "--send", "--port", "x", "--host", "arduino"}, "leave --host out", "calibration"},
    };
    // Each fault must exit with 2, name the words in standard error and point at the help of the
    // command given.
    for (const auto &[arguments, words, command] : faults) {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 2) << words;
        EXPECT_NE(result.err.find(words), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Try 'velmora-cli " + command + " --help'."), std::string::npos) << result.err;
    }
}

} // namespace
