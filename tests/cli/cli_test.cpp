#include <gtest/gtest.h>

#include "tests/cli/runcli.h"

namespace {

struct CliCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
};

// Every case fixes the decimal separator unless it tests the regional default.
const CliCase kCases[] = {
    {{"--decimal-separator", ".", "calibration"}, 0,
     "Max current in Decimal Amps: 32.768\n"
     "Calibration Register (Dec): 2048\n"
     "Calibration (Hex): &H08 &H00\n"
     "Result: I2C string for the calibration register: I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00\n",
     ""},
    {{"--decimal-separator", ",", "calibration", "--shunt", "0,0003", "--address", "&H41"}, 0,
     "Max current in Decimal Amps: 273,067\n"
     "Calibration Register (Dec): 17067\n"
     "Calibration (Hex): &H42 &HAB\n"
     "Result: I2C string for the calibration register: I2C WRITE &H41,&H00,&H03,&H05,&H42,&HAB\n",
     ""},
    {{"--decimal-separator", ".", "calibration", "--shunt", "1e-9"}, 1,
     "Max current in Decimal Amps: 81920000.000\nCalibration Register (Dec): 5120000000\n",
     "'5120000000' is not a valid integer value.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt", ""}, 1, "",
     "'' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt=-0.0025"}, 1,
     "Max current in Decimal Amps: -32.768\nCalibration Register (Dec): -2048\n",
     "Calibration value -2048 is outside the register range 0 to 32767.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt", " 0,0025"}, 1, "",
     "' 0,0025' is not a valid floating point value.\n"},
    {{"--json", "--decimal-separator", ".", "calibration", "--shunt", "0"}, 1,
     "{\"action\":\"calibration\",\"error\":\"Floating point division by zero.\",\"fields\":[]}\n", ""},
    {{"--json", "--decimal-separator", ".", "calibration", "--shunt", "1", "--address", "x\"\xc3\xa9"}, 0,
     "{\"action\":\"calibration\",\"error\":null,\"fields\":["
     "{\"name\":\"Edit1\",\"text\":\"00.082\"},{\"name\":\"Edit3\",\"text\":\"5\"},"
     "{\"name\":\"Edit4\",\"text\":\"&H00 &H05\"},"
     "{\"name\":\"Edit5\",\"text\":\"I2C WRITE x\\\"\xc3\xa9,&H00,&H03,&H05,&H00,&H05\"}]}\n",
     ""},
};

TEST(VelmoraCli, RunsTheCalibrationAction)
{
    for (const CliCase &c : kCases) {
        const CliResult result = runCli(c.arguments);
        std::string line;
        for (const std::string &argument : c.arguments)
            line += argument + ' ';
        EXPECT_EQ(result.exitCode, c.exitCode) << line;
        EXPECT_EQ(result.out, c.out) << line;
        EXPECT_EQ(result.err, c.err) << line;
    }
}

TEST(VelmoraCli, RejectsBadUsageWithStatusTwo)
{
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"frobnicate"},
        {"calibration", "--bogus"},
        {"--decimal-separator", "", "calibration"},
        {"--decimal-separator", ".,", "calibration"},
        {"calibration", "stray"},
        {"calibration", "--shunt"},
    };
    for (const auto &arguments : usages) {
        const CliResult result = runCli(arguments);
        std::string line;
        for (const std::string &argument : arguments)
            line += argument + ' ';
        EXPECT_EQ(result.exitCode, 2) << line;
        EXPECT_TRUE(result.out.empty()) << line;
        EXPECT_EQ(result.err.rfind("velmora-cli: ", 0), 0u) << line << result.err;
    }
}

TEST(VelmoraCli, ReadsTheRegionalSeparatorByDefault)
{
    // The C locale has no regional settings to speak of: the full stop applies.
    const CliResult result = runCli({"calibration", "--shunt", "0.001"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("Max current in Decimal Amps: 81.920\n"), std::string::npos) << result.out;
}

TEST(VelmoraCli, AnswersHelpAndVersion)
{
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "velmora-cli 1.0.0.0\n");

    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("calibration"), std::string::npos);

    const CliResult commandHelp = runCli({"calibration", "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_NE(commandHelp.out.find("--shunt <TEXT>"), std::string::npos) << commandHelp.out;
}

} // namespace
