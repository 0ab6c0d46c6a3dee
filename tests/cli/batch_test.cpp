/*
 * Runs velmora-cli's batch command through runCli, feeding JSON request lines on standard input
 * and comparing the exact standard output, the exit status and an empty standard error. kCases
 * covers answer order, per-line decimal separators, line endings, non-ASCII text, host statements
 * and many malformed lines. One test checks that a batch answer equals the --json output of the
 * same request with the line number inserted. Two others check what happens when standard input
 * cannot be read or standard output cannot be written.
 */
#include <gtest/gtest.h>

#include "tests/cli/runcli.h"

namespace {

// name labels every failed expectation; arguments are the global options followed by batch; input
// is the raw bytes given on standard input; out is the whole expected standard output, one JSON
// answer per non-blank input line, with its keys in alphabetical order.
struct BatchCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    int exitCode;
    std::string out;
};

// Start of an answer whose action is null. The expected answers use it whenever the request itself
// is refused (bad JSON, unknown action or option, non-string value, bad separator, missing
// required option), even when the line names a valid action. A failure while computing keeps the
// action's name, as the '0.5' and shunt resistance answers show.
const std::string kNoActionLine = "{\"action\":null,";

// In every case the exit status is 1 when any answer carries an error and 0 otherwise; empty input
// gives 0 and no output. Line numbers count every input line, blank ones included, which is why
// answers skip numbers. Offsets in JSON errors are zero-based bytes: the unterminated object is 25
// bytes long, so its end is offset 25, and the 0xFF byte follows 34 bytes. Worked current: with no
// millivolts given, ohms "2" answers 0.025 amps, which is 0.05 V ÷ 2 Ω, and "0.5" answers 0.1.
const BatchCase kCases[] = {
    {"answers each line in order, each with its own separator", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"shunt-current\",\"millivolts\":\"50\",\"ohms\":\"0.001\"}\n"
     "{\"action\":\"shunt-resistance\",\"current\":\"7,5\",\"decimal-separator\":\",\"}\n"
     "{\"action\":\"configuration\",\"averaging\":\"16\",\"mode\":\"Power down\",\"address\":\"&H41\"}\n",
     0,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"50 amps\"}],\"line\":1,\"option\":null}\n"
     "{\"action\":\"shunt-resistance\",\"error\":null,\"fields\":[{\"key\":\"resistance\",\"name\":\"Edit8\",\"text\":\"0,01000 ohms\"}],\"line\":2,\"option\":null}\n"
     "{\"action\":\"configuration\",\"error\":null,\"fields\":[{\"key\":\"statement\",\"name\":\"Edit15\","
     "\"text\":\"I2C WRITE &H41,&H00,&H03,&H00,&H44,&H4C\"}],\"line\":3,\"option\":null}\n"},
    {"takes the global separator as every line's default", {"--decimal-separator", ",", "batch"},
     "{\"action\":\"shunt-current\",\"ohms\":\"0,5\"}\n{\"action\":\"shunt-current\",\"ohms\":\"0.5\"}\n", 1,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"0,1 amps\"}],\"line\":1,\"option\":null}\n"
     "{\"action\":\"shunt-current\",\"error\":\"'0.5' is not a valid floating point value.\",\"fields\":[],"
     "\"line\":2,\"option\":\"ohms\"}\n"},
    {"runs a last line without a line break, and lines ending in CR LF", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"shunt-current\"}\r\n{\"action\":\"shunt-current\",\"ohms\":\"0\"}", 1,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"40 amps\"}],\"line\":1,\"option\":null}\n"
     "{\"action\":\"shunt-current\",\"error\":\"Floating point division by zero.\",\"fields\":[],\"line\":2,\"option\":\"ohms\"}\n"},
    {"passes texts beyond ASCII through", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"configuration\",\"address\":\"\xc3\xa9\\u00e8\\\"\"}\n", 0,
     "{\"action\":\"configuration\",\"error\":null,\"fields\":[{\"key\":\"statement\",\"name\":\"Edit15\","
     "\"text\":\"I2C WRITE \xc3\xa9\xc3\xa8\\\",&H00,&H03,&H00,&H42,&H49\"}],\"line\":1,\"option\":null}\n"},
    {"reads nothing and writes nothing", {"batch"}, "", 0, ""},
    {"writes a statement for the host asked for", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"configuration\",\"host\":\"i2cset\"}\n"
     "{\"action\":\"configuration\",\"host\":\"avr\"}\n"
     "{\"action\":\"shunt-current\",\"host\":\"i2cset\"}\n",
     1,
     "{\"action\":\"configuration\",\"error\":null,\"fields\":[{\"key\":\"statement\",\"name\":\"Edit15\","
     "\"text\":\"i2cset -y 1 0x40 0x00 0x42 0x49 i\"}],\"line\":1,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"'avr' is not a host; valid hosts: webmite, micropython, arduino, i2cset\","
       "\"fields\":[],\"line\":2,\"option\":\"host\"}\n"
     + kNoActionLine + "\"error\":\"unknown option 'host'; shunt-current takes \\\"millivolts\\\", "
       "\\\"ohms\\\"\",\"fields\":[],\"line\":3,\"option\":\"host\"}\n"},
    {"names the fault of each malformed line and runs the rest, passing over a blank one",
     {"--decimal-separator", ".", "batch"},
     "shunt-current\n"
     "\n"
     "{\"action\":\"shunt-current\"\n"
     "[\"shunt-current\"]\n"
     "{\"ohms\":\"1\"}\n"
     "{\"action\":7}\n"
     "{\"action\":\"Shunt-current\"}\n"
     "{\"action\":\"shunt-current\",\"shunt\":\"1\"}\n"
     "{\"action\":\"shunt-current\",\"ohms\":1}\n"
     "{\"action\":\"shunt-current\",\"ohms\":null}\n"
     "{\"action\":\"configuration\",\"mode\":\"power down\"}\n"
     "{\"action\":\"shunt-current\",\"decimal-separator\":\"..\"}\n"
     "{\"action\":\"shunt-current\",\"decimal-separator\":\"e\"}\n"
     "{\"action\":\"shunt-current\",\"ohms\":\"\xff\"}\n"
     "{\"action\":\"shunt-current\",\"ohms\":\"2\"}\n",
     1,
     kNoActionLine + "\"error\":\"not JSON: invalid literal at offset 0\",\"fields\":[],\"line\":1,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"not JSON: unexpected end of input; expected '}' at offset 25\",\"fields\":[],"
       "\"line\":3,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"not a JSON object\",\"fields\":[],\"line\":4,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"no \\\"action\\\" given\",\"fields\":[],\"line\":5,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"\\\"action\\\" is not a string\",\"fields\":[],\"line\":6,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"unknown action 'Shunt-current'; valid actions: \\\"calibration\\\", "
       "\\\"configuration\\\", \\\"current-correction\\\", \\\"voltage-correction\\\", \\\"shunt-resistance\\\", "
       "\\\"shunt-current\\\", \\\"decode\\\", \\\"reading\\\"\",\"fields\":[],\"line\":7,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"unknown option 'shunt'; shunt-current takes \\\"millivolts\\\", "
       "\\\"ohms\\\"\",\"fields\":[],\"line\":8,\"option\":\"shunt\"}\n"
     + kNoActionLine + "\"error\":\"\\\"ohms\\\" is not a string\",\"fields\":[],\"line\":9,\"option\":\"ohms\"}\n"
     + kNoActionLine + "\"error\":\"\\\"ohms\\\" is not a string\",\"fields\":[],\"line\":10,\"option\":\"ohms\"}\n"
     + kNoActionLine + "\"error\":\"'power down' is not an entry of --mode; valid entries: \\\"Power-down\\\", "
       "\\\"Shunt volt triggered\\\", \\\"Bus voltage triggered\\\", \\\"Shunt and Bus triggered\\\", "
       "\\\"Power down\\\", \\\"Shunt volt continuous\\\", \\\"Bus volt continuous\\\", "
       "\\\"Shunt and bus continuous\\\"\",\"fields\":[],\"line\":11,\"option\":\"mode\"}\n"
     + kNoActionLine + "\"error\":\"--decimal-separator takes exactly one character\",\"fields\":[],\"line\":12,\"option\":\"decimal-separator\"}\n"
     + kNoActionLine + "\"error\":\"--decimal-separator 'e' is refused: digits, blanks, '+', '-', 'e' and 'E' "
       "already mean something in a number\",\"fields\":[],\"line\":13,\"option\":\"decimal-separator\"}\n"
     + kNoActionLine + "\"error\":\"not JSON: invalid string: ill-formed UTF-8 byte at offset 34\",\"fields\":[],"
       "\"line\":14,\"option\":null}\n"
     + "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"0.025 amps\"}],\"line\":15,\"option\":null}\n"},
    {"passes over blank lines and still counts them", {"--decimal-separator", ".", "batch"},
     " \t\n\r\n\n{\"action\":\"shunt-current\",\"ohms\":\"2\"}\r\n  \r\n", 0,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"0.025 amps\"}],\"line\":4,\"option\":null}\n"},
    {"takes the last of equal keys, names numbers beyond a double's range, reads a byte order mark in a value as "
     "a character and refuses a separator no locale uses", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"shunt-current\",\"ohms\":\"0\",\"ohms\":\"2\"}\n"
     "{\"action\":\"shunt-current\",\"ohms\":1e400}\n"
     "{\"action\":\"shunt-current\",\"ohms\":1e300}\n"
     "{\"action\":\"shunt-current\",\"ohms\":\"\xef\xbb\xbf" "2\"}\n"
     "{\"action\":\"shunt-current\",\"ohms\":\"\\ufeff2\"}\n"
     "{\"action\":\"shunt-current\",\"decimal-separator\":\"x\"}\n",
     1,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\",\"text\":\"0.025 amps\"}],\"line\":1,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"not JSON: number overflow parsing '1e400' at offset 37\",\"fields\":[],\"line\":2,"
       "\"option\":null}\n"
     + kNoActionLine + "\"error\":\"\\\"ohms\\\" is not a string\",\"fields\":[],\"line\":3,\"option\":\"ohms\"}\n"
     + "{\"action\":\"shunt-current\",\"error\":\"'\xef\xbb\xbf" "2' is not a valid floating point value.\",\"fields\":[],"
       "\"line\":4,\"option\":\"ohms\"}\n"
     + "{\"action\":\"shunt-current\",\"error\":\"'\xef\xbb\xbf" "2' is not a valid floating point value.\",\"fields\":[],"
       "\"line\":5,\"option\":\"ohms\"}\n"
     + kNoActionLine + "\"error\":\"--decimal-separator 'x' is refused: no regional setting writes numbers with it; "
       "give '.', ',' or '\xd9\xab'\",\"fields\":[],\"line\":6,\"option\":\"decimal-separator\"}\n"},
    {"takes the chip tools, and names a fault of their requests", {"--decimal-separator", ".", "batch"},
     "{\"action\":\"reading\",\"current\":\"1\",\"bus\":\"12\",\"shunt\":\"0\"}\n"
     "{\"action\":\"decode\",\"shunt\":\"1\"}\n"
     "{\"action\":\"reading\",\"current\":\"1\"}\n"
     "{\"action\":\"decode\",\"text\":\"&H08,&H00\",\"adress\":\"&H41\"}\n"
     "{\"action\":\"reading\",\"current\":\"1\",\"bus\":\"2\",\"host\":\"i2cset\"}\n"
     "{\"action\":\"decode\",\"text\":\"&H08,&H00\"}\n",
     1,
     "{\"action\":\"reading\",\"error\":\"The shunt resistance must be above 0 ohms.\",\"fields\":[],\"line\":1,"
     "\"notes\":[],\"option\":\"shunt\",\"warnings\":[]}\n"
     + kNoActionLine + "\"error\":\"decode needs \\\"text\\\": the statement or byte pair to read\",\"fields\":[],"
       "\"line\":2,\"option\":null}\n"
     + kNoActionLine + "\"error\":\"reading needs --bus\",\"fields\":[],\"line\":3,\"option\":\"bus\"}\n"
     + kNoActionLine + "\"error\":\"unknown option 'adress'; decode takes \\\"register\\\", \\\"address\\\", "
       "\\\"shunt\\\"\",\"fields\":[],\"line\":4,\"option\":\"adress\"}\n"
     + kNoActionLine + "\"error\":\"unknown option 'host'; reading takes \\\"current\\\", \\\"bus\\\", "
       "\\\"shunt\\\", \\\"calibration\\\"\",\"fields\":[],\"line\":5,\"option\":\"host\"}\n"
     + "{\"action\":\"decode\",\"error\":null,\"fields\":[{\"caption\":\"I2C address\",\"key\":\"address\",\"name\":\"address\",\"text\":\"&H40 (64)\"},"
       "{\"caption\":\"Register\",\"key\":\"register\",\"name\":\"register\",\"text\":\"calibration (05h)\"},"
       "{\"caption\":\"Value\",\"key\":\"value\",\"name\":\"value\",\"text\":\"0800h (2048)\"},"
       "{\"caption\":\"Current register steps per shunt voltage step\",\"key\":\"current_steps_per_shunt_step\",\"name\":\"current-steps-per-shunt-step\",\"text\":\"1\"},"
       "{\"caption\":\"Range that ends first\",\"key\":\"range_ends_first\",\"name\":\"range-ends-first\",\"text\":\"both at once\"},"
       "{\"caption\":\"Statement\",\"key\":\"statement\",\"name\":\"statement\",\"text\":\"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00\"}],"
       "\"line\":6,\"notes\":[],\"option\":null,\"warnings\":[]}\n"},
};

TEST(VelmoraCliBatch, AnswersEveryLine)
{
    for (const BatchCase &c : kCases) {
        // .input is written to the command's standard input; no redirection is given.
        const CliResult result = runCli(c.arguments, {.input = c.input});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
        // Standard error stays empty even when lines fail, because each line's fault is reported
        // inside its own JSON answer.
        EXPECT_EQ(result.err, "") << c.name;
    }
}

// A batch line is byte for byte what --json prints for the same request, with the line's
// number added.
TEST(VelmoraCliBatch, PrintsWhatJsonPrints)
{
    // Each batch line is paired with the command-line arguments that ask for the same thing, so
    // the two paths can be compared for successes and failures alike.
    const std::vector<std::pair<std::string, std::vector<std::string>>> requests = {
        {"{\"action\":\"calibration\",\"shunt\":\"1e-9\"}", {"calibration", "--shunt", "1e-9"}},
        {"{\"action\":\"current-correction\",\"displayed\":\"10\",\"metered\":\"10.2\"}",
         {"current-correction", "--displayed", "10", "--metered", "10.2"}},
        {"{\"action\":\"voltage-correction\",\"displayed\":\"\"}", {"voltage-correction", "--displayed", ""}},
        {"{\"action\":\"decode\",\"text\":\"i2c write 65, 0, 3, 5, &h14, 0\",\"shunt\":\"0.001\",\"host\":\"i2cset\"}",
         {"decode", "i2c write 65, 0, 3, 5, &h14, 0", "--shunt", "0.001", "--host", "i2cset"}},
        {"{\"action\":\"decode\",\"text\":\"&H41,&H27\",\"register\":\"configuration\",\"address\":\"&H10\"}",
         {"decode", "&H41,&H27", "--register", "configuration", "--address", "&H10"}},
        {"{\"action\":\"decode\",\"text\":\"I2C WRITE &H40,\\t&H00\"}", {"decode", "I2C WRITE &H40,\t&H00"}},
        {"{\"action\":\"reading\",\"current\":\"10\",\"bus\":\"12\",\"shunt\":\"0.002\",\"calibration\":\"2560\"}",
         {"reading", "--current", "10", "--bus", "12", "--shunt", "0.002", "--calibration", "2560"}},
        {"{\"action\":\"reading\",\"current\":\"40\",\"bus\":\"1,25\",\"decimal-separator\":\",\"}",
         {"--decimal-separator", ",", "reading", "--current", "40", "--bus", "1,25"}},
    };
    for (const auto &[line, arguments] : requests) {
        // The request's own arguments go after these, so for the last pair the later
        // --decimal-separator "," must take effect for the outputs to match.
        std::vector<std::string> json = {"--json", "--decimal-separator", "."};
        json.insert(json.end(), arguments.begin(), arguments.end());
        // The single --json answer for the request, with its trailing line break.
        std::string single = runCli(json).out;
        // The number goes in key order, before "notes" (a chip tool's) or else "option", keys
        // that only the object itself holds: in a text a quote comes after a backslash.
        std::size_t after = single.find(",\"notes\":");
        // Answers without a notes key fall back to the option key.
        if (after == std::string::npos)
            after = single.find(",\"option\":");
        // Without either key there is no place for the line number, so the test stops here instead
        // of inserting at npos.
        ASSERT_NE(after, std::string::npos) << line;
        // Worked: an answer ending ",\"option\":null}\n" becomes ",\"line\":1,\"option\":null}\n",
        // which is the form batch prints.
        single.insert(after, ",\"line\":1");
        const CliResult batch = runCli({"--decimal-separator", ".", "batch"}, {.input = line + '\n'});
        EXPECT_EQ(batch.out, single) << line;
        // The --json run is repeated because only its output was kept above.
        EXPECT_EQ(batch.exitCode, runCli(json).exitCode) << line;
    }
}

TEST(VelmoraCliBatch, FailsWhenStandardInputCannotBeRead)
{
    // Shell-style redirections: "</" makes standard input the root directory, so reading fails
    // with "Is a directory", and "<&-" closes it, so reading fails with "Bad file descriptor".
    const std::pair<const char *, const char *> inputs[] = {
        {"</", "velmora-cli: cannot read standard input: Is a directory\n"},
        {"<&-", "velmora-cli: cannot read standard input: Bad file descriptor\n"},
    };
    for (const auto &[redirection, message] : inputs) {
        const CliResult result = runCli({"batch"}, {.redirections = redirection});
        // Unreadable input is status 2 with nothing printed on standard output, unlike a failed
        // request line, which gives 1.
        EXPECT_EQ(result.exitCode, 2) << redirection;
        EXPECT_EQ(result.out, "") << redirection;
        EXPECT_EQ(result.err, message) << redirection;
    }
}

TEST(VelmoraCliBatch, StopsWhenAnAnswerCannotBeWritten)
{
    // Writing to /dev/full fails with "No space left on device" and ">&-" closes standard output;
    // either way the one answer cannot be written.
    const std::pair<const char *, const char *> outputs[] = {
        {">/dev/full", "velmora-cli: cannot write to standard output: No space left on device\n"},
        {">&-", "velmora-cli: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto &[redirection, message] : outputs) {
        const CliResult result = runCli({"batch"}, {.input = "{\"action\":\"shunt-current\"}\n", .redirections = redirection});
        // Status 1 here; standard output is not compared because nothing can reach it.
        EXPECT_EQ(result.exitCode, 1) << redirection;
        EXPECT_EQ(result.err, message) << redirection;
    }
}

} // namespace
