/*
 * Runs the velmora-cli command line through the shared helpers from clicases.h and checks its exit
 * status, standard output and standard error. Table tests cover the calibration action, the other
 * panels' actions, usage errors and which option a failed calculation names; they go through
 * expectRuns, except the usage table, which has its own loop. The remaining tests call runCli
 * directly to check help text, version output, decimal separator handling, locale defaults and
 * failed writes to standard output. Some calls pass an environment, a redirection or standard
 * input through runCli's second argument; the others run with none.
 */
#include <gtest/gtest.h>

#include "tests/cli/clicases.h"

namespace {

// Every case fixes the decimal separator unless it tests the regional default.
const CliCase kCases[] = {
    {{"--decimal-separator", ".", "calibration"}, 0,
     "Max current: 32.768\n"
     "Calibration decimal: 2048\n"
     "Calibration hex: &H08 &H00\n"
     "Statement: I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00\n",
     ""},
    {{"--decimal-separator", ",", "calibration", "--shunt", "0,0003", "--address", "&H41"}, 0,
     "Max current: 273,067\n"
     "Calibration decimal: 17067\n"
     "Calibration hex: &H42 &HAB\n"
     "Statement: I2C WRITE &H41,&H00,&H03,&H05,&H42,&HAB\n",
     ""},
    {{"--decimal-separator", ".", "calibration", "--shunt", "1e-9"}, 1,
     "Max current: 81920000.000\nCalibration decimal: 5120000000\n",
     "velmora-cli: --shunt: '5120000000' is not a valid integer value.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt", ""}, 1, "",
     "velmora-cli: --shunt: '' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt=-0.0025"}, 1,
     "Max current: -32.768\nCalibration decimal: -2048\n",
     "velmora-cli: --shunt: Calibration value -2048 is outside the register range 0 to 32767.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt", "-0.0025"}, 1,
     "Max current: -32.768\nCalibration decimal: -2048\n",
     "velmora-cli: --shunt: Calibration value -2048 is outside the register range 0 to 32767.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt=--address"}, 1, "",
     "velmora-cli: --shunt: '--address' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "calibration", "--shunt", " 0,0025"}, 1, "",
     "velmora-cli: --shunt: ' 0,0025' is not a valid floating point value.\n"
     "velmora-cli: note: numbers are read with '.' as the decimal separator; --decimal-separator , before the "
     "command reads ' 0,0025'\n"},
    // A byte order mark is a character like any other, as in a batch line.
    {{"--decimal-separator", ".", "calibration", "--shunt", "\xef\xbb\xbf" "0.001"}, 1, "",
     "velmora-cli: --shunt: '\xef\xbb\xbf" "0.001' is not a valid floating point value.\n"},
    {{"--json", "--decimal-separator", ".", "calibration", "--shunt", "0"}, 1,
     "{\"action\":\"calibration\",\"error\":\"Floating point division by zero.\",\"fields\":[],\"option\":\"shunt\"}\n", ""},
    {{"--json", "--decimal-separator", ".", "calibration", "--shunt", "1", "--address", "x\"\xc3\xa9"}, 0,
     "{\"action\":\"calibration\",\"error\":null,\"fields\":["
     "{\"key\":\"max_current\",\"name\":\"Edit1\",\"text\":\"00.082\"},{\"key\":\"calibration_decimal\",\"name\":\"Edit3\",\"text\":\"5\"},"
     "{\"key\":\"calibration_hex\",\"name\":\"Edit4\",\"text\":\"&H00 &H05\"},"
     "{\"key\":\"statement\",\"name\":\"Edit5\",\"text\":\"I2C WRITE x\\\"\xc3\xa9,&H00,&H03,&H05,&H00,&H05\"}],\"option\":null}\n",
     ""},
};

// Calibration results track the shunt inversely: 0.0025 gives decimal 2048 and 0.0003 gives 17067,
// both about 5.12 divided by the shunt, and the hex line is that value's high byte then low byte
// (17067 is &H42 &HAB). A value above 32767 or below 0 fails with status 1, but the lines already
// computed still reach standard output first.
TEST(VelmoraCli, RunsTheCalibrationAction)
{
    // Each table entry gives the arguments, then the expected status, standard output and standard
    // error. A '-' value given as its own word ("-0.0025") is read as a value, the same as the '='
    // form.
    expectRuns(kCases);
}

// The other panels: defaults are the panel's start texts, list options take entries as shown.
const CliCase kPanelCases[] = {
    {{"--decimal-separator", ".", "configuration"}, 0,
     "Statement: I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49\n", ""},
    {{"--json", "--decimal-separator", ".", "configuration", "--averaging", "16", "--bus-time", "332",
      "--shunt-time", "588", "--mode", "Shunt volt continuous", "--address", "&H41"}, 0,
     "{\"action\":\"configuration\",\"error\":null,\"fields\":["
     "{\"key\":\"statement\",\"name\":\"Edit15\",\"text\":\"I2C WRITE &H41,&H00,&H03,&H00,&H44,&H9D\"}],\"option\":null}\n", ""},
    {{"--decimal-separator", ".", "configuration", "--averaging", "1", "--bus-time", "140", "--shunt-time", "140",
      "--mode", "Power-down"}, 0,
     "Statement: I2C WRITE &H40,&H00,&H03,&H00,&H40,&H00\n", ""},
    {{"--decimal-separator", ".", "current-correction"}, 1, "",
     "velmora-cli: --displayed: '' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "current-correction", "--old", "&H8,&H00"}, 1, "",
     "velmora-cli: --old: '$8,' is not a valid integer value.\n"},
    {{"--decimal-separator", ".", "current-correction", "--displayed", "1", "--metered", "x"}, 1, "",
     "velmora-cli: --metered: 'x' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "current-correction", "--displayed", "10", "--metered", "10.2", "--address", "&H41"}, 0,
     "Statement: I2C WRITE &H41,&H00,&H03,&H05,&H08,&H29\n", ""},
    {{"--json", "--decimal-separator", ".", "current-correction", "--old", "&H08,  &H1F", "--displayed", "1",
      "--metered", "1"}, 0,
     "{\"action\":\"current-correction\",\"error\":null,\"fields\":["
     "{\"key\":\"statement\",\"name\":\"LabeledEdit5\",\"text\":\"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H1F\"}],\"option\":null}\n", ""},
    {{"--json", "--decimal-separator", ".", "current-correction", "--displayed", "10", "--metered", "-10"}, 1,
     "{\"action\":\"current-correction\",\"error\":"
     "\"Calibration value -2048 is outside the register range 0 to 32767.\",\"fields\":[],\"option\":null}\n", ""},
    {{"--decimal-separator", ".", "voltage-correction"}, 1, "",
     "velmora-cli: --displayed: '' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "voltage-correction", "--displayed", "1", "--metered", "1", "--multiplier", "0,1"},
     1, "",
     "velmora-cli: --multiplier: '0,1' is not a valid floating point value.\n"
     "velmora-cli: note: numbers are read with '.' as the decimal separator; --decimal-separator , before the "
     "command reads '0,1'\n"},
    {{"--decimal-separator", ",", "voltage-correction", "--displayed", "12", "--metered", "12,3", "--multiplier",
      "0,00125"}, 0, "Multiplier: 0,0012812\n", ""},
    {{"--json", "--decimal-separator", ".", "voltage-correction", "--displayed", "1", "--metered", "1",
      "--multiplier", "300"}, 0,
     "{\"action\":\"voltage-correction\",\"error\":null,\"fields\":["
     "{\"key\":\"multiplier\",\"name\":\"LabeledEdit6\",\"text\":\"300\"}],\"option\":null}\n", ""},
    {{"--decimal-separator", ".", "shunt-resistance"}, 0, "Resistance: 0.00250 ohms\n", ""},
    {{"--decimal-separator", ".", "shunt-resistance", "--current", "0", "--millivolts", "0"}, 1, "",
     "velmora-cli: --current: Invalid floating point operation.\n"},
    {{"--json", "--decimal-separator", ".", "shunt-resistance", "--current", "7"}, 0,
     "{\"action\":\"shunt-resistance\",\"error\":null,\"fields\":["
     "{\"key\":\"resistance\",\"name\":\"Edit8\",\"text\":\"0.01071 ohms\"}],\"option\":null}\n", ""},
    {{"--decimal-separator", ".", "shunt-current"}, 0, "Current: 40 amps\n", ""},
    {{"--decimal-separator", ".", "shunt-current", "--millivolts", "50", "--ohms", "0.003"}, 0,
     "Current: 16.6666666666667 amps\n", ""},
    {{"--decimal-separator", ".", "shunt-current", "--ohms", "0"}, 1, "",
     "velmora-cli: --ohms: Floating point division by zero.\n"},
    {{"--json", "--decimal-separator", ".", "shunt-current", "--millivolts", ""}, 1,
     "{\"action\":\"shunt-current\",\"error\":\"'' is not a valid floating point value.\",\"fields\":[],"
     "\"option\":\"millivolts\"}\n", ""},
};

// Worked cases: current correction with displayed 10 and metered 10.2 scales 2048 to 2088.96,
// written as 2089, &H08,&H29. Voltage correction with 12 and 12.3 turns 0.00125 into 0.0012812.
// With 50 millivolts over 0.003 ohms the current is printed to 15 significant digits. Equal
// displayed and metered values leave --old or --multiplier unchanged, and --old accepts blanks
// after its comma.
TEST(VelmoraCli, RunsEveryOtherPanelsAction)
{
    // In --json mode a failure is still status 1, but the message goes into the "error" field on
    // standard output and standard error stays empty. The field "option" names the option at fault
    // or is null.
    expectRuns(kPanelCases);
}

// A usage error always exits with status 2 and prints nothing on standard output, so a case needs
// only its arguments and the exact error text.
struct UsageCase {
    std::vector<std::string> arguments;
    // Holds the whole standard error, including the 'Try ... --help' line. That line names the
    // command's own help only when the fault lies after the command word.
    std::string err;
};

// Every usage error is exit status 2, one message in one style, and a pointer to the help
// that fits: the command's own when the fault is in the command's part.
const UsageCase kUsageCases[] = {
    {{}, "velmora-cli: no command given\nTry 'velmora-cli --help'.\n"},
    {{"frobnicate"}, "velmora-cli: unknown command 'frobnicate'\nTry 'velmora-cli --help'.\n"},
    {{"--bogus", "calibration"}, "velmora-cli: unknown option '--bogus'\nTry 'velmora-cli --help'.\n"},
    // an unknown option is quoted as typed, a word of single letters whole
    {{"-z", "calibration"}, "velmora-cli: unknown option '-z'\nTry 'velmora-cli --help'.\n"},
    {{"shunt-current", "--shnt=1", "-hq", "--ohms", "1"},
     "velmora-cli: unknown options '--shnt', '-hq'\nTry 'velmora-cli shunt-current --help'.\n"},
    {{"--json=yes", "calibration"}, "velmora-cli: unexpected value after '--json'\nTry 'velmora-cli --help'.\n"},
    {{"--decimal-separator"}, "velmora-cli: missing value after '--decimal-separator'\nTry 'velmora-cli --help'.\n"},
    {{"--decimal-separator", "", "calibration"},
     "velmora-cli: --decimal-separator takes exactly one character\nTry 'velmora-cli --help'.\n"},
    {{"--decimal-separator", ".,", "calibration"},
     "velmora-cli: --decimal-separator takes exactly one character\nTry 'velmora-cli --help'.\n"},
    {{"--decimal-separator", "x", "calibration"},
     "velmora-cli: --decimal-separator 'x' is refused: no regional setting writes numbers with it; give '.', ',' "
     "or '\xd9\xab'\nTry 'velmora-cli --help'.\n"},
    {{"--decimal-separator", "--json", "calibration"},
     "velmora-cli: missing value after '--decimal-separator' ('--json' is an option; "
     "--decimal-separator=--json gives it as the value)\nTry 'velmora-cli --help'.\n"},
    {{"calibration", "--bogus"}, "velmora-cli: unknown option '--bogus'\nTry 'velmora-cli calibration --help'.\n"},
    {{"calibration", "--bogus", "--worse"},
     "velmora-cli: unknown options '--bogus', '--worse'\nTry 'velmora-cli calibration --help'.\n"},
    {{"shunt-current", "--shunt", "0.0025"},
     "velmora-cli: unknown option '--shunt'\nTry 'velmora-cli shunt-current --help'.\n"},
    {{"calibration", "--json"},
     "velmora-cli: --json is a global option: give it before the command\nTry 'velmora-cli --help'.\n"},
    {{"shunt-current", "--ohms", "1", "--decimal-separator", ","},
     "velmora-cli: --decimal-separator is a global option: give it before the command\nTry 'velmora-cli --help'.\n"},
    {{"calibration", "--shunt"}, "velmora-cli: missing value after '--shunt'\nTry 'velmora-cli calibration --help'.\n"},
    {{"calibration", "--shunt", "--address", "&H41"},
     "velmora-cli: missing value after '--shunt' ('--address' is an option; --shunt=--address gives it as the "
     "value)\nTry 'velmora-cli calibration --help'.\n"},
    {{"calibration", "--shunt", "-h"},
     "velmora-cli: missing value after '--shunt' ('-h' is an option; --shunt=-h gives it as the value)\n"
     "Try 'velmora-cli calibration --help'.\n"},
    {{"calibration", "stray"}, "velmora-cli: unexpected argument 'stray'\nTry 'velmora-cli calibration --help'.\n"},
    // --help and --version stand alone
    {{"--version", "extra"}, "velmora-cli: unexpected argument 'extra'\nTry 'velmora-cli --help'.\n"},
    {{"--help", "calibration"}, "velmora-cli: unexpected argument 'calibration'\nTry 'velmora-cli --help'.\n"},
    {{"calibration", "--help", "extra"}, "velmora-cli: unexpected argument 'extra'\nTry 'velmora-cli calibration --help'.\n"},
    {{"batch", "extra", "-h"}, "velmora-cli: unexpected argument 'extra'\nTry 'velmora-cli batch --help'.\n"},
    {{"decode", "&H08,&H00", "extra", "--help"},
     "velmora-cli: unexpected argument 'extra'\nTry 'velmora-cli decode --help'.\n"},
    {{"batch", "stray"}, "velmora-cli: unexpected argument 'stray'\nTry 'velmora-cli batch --help'.\n"},
    {{"configuration", "--averaging", " 16"},
     "velmora-cli: ' 16' is not an entry of --averaging; valid entries: \"1\", \"4\", \"16\", \"64\", \"128\", "
     "\"256\", \"512\", \"1024\"\nTry 'velmora-cli configuration --help'.\n"},
    {{"configuration", "--mode", "power-down"},
     "velmora-cli: 'power-down' is not an entry of --mode; valid entries: \"Power-down\", "
     "\"Shunt volt triggered\", \"Bus voltage triggered\", \"Shunt and Bus triggered\", "
     "\"Power down\", \"Shunt volt continuous\", \"Bus volt continuous\", "
     "\"Shunt and bus continuous\"\nTry 'velmora-cli configuration --help'.\n"},
};

TEST(VelmoraCli, RejectsBadUsageWithStatusTwo)
{
    // Cases run in table order; each runs separately, so one failure does not stop the rest.
    for (const UsageCase &c : kUsageCases) {
        const CliResult result = runCli(c.arguments);
        std::string line;
        // Joins the arguments with a trailing blank after each one, only to label a failed
        // expectation. An empty argument shows up as a double blank.
        for (const std::string &argument : c.arguments)
            line += argument + ' ';
        // Status 2 covers every kind of usage fault in the table: unknown commands or options, a
        // missing or unexpected value, a bad separator, stray arguments and entries not in a list.
        EXPECT_EQ(result.exitCode, 2) << line;
        EXPECT_EQ(result.out, "") << line;
        // An exact match, so the wording, the quoting and the choice of help pointer all count.
        // For example '-hq' is quoted whole rather than split into '-h' and '-q', and list entries
        // must match case and blanks exactly.
        EXPECT_EQ(result.err, c.err) << line;
    }
}

// A failed calculation names the one option whose text causes it: the divisor of a division
// by zero, an address no host can take; none when either of two would do.
const CliCase kFaultCases[] = {
    {{"--decimal-separator", ".", "shunt-resistance", "--current", "0"}, 1, "",
     "velmora-cli: --current: Floating point division by zero.\n"},
    {{"--json", "--decimal-separator", ".", "shunt-current", "--ohms", "0"}, 1,
     "{\"action\":\"shunt-current\",\"error\":\"Floating point division by zero.\",\"fields\":[],"
     "\"option\":\"ohms\"}\n",
     ""},
    {{"--decimal-separator", ".", "voltage-correction", "--multiplier", "1e200", "--displayed", "1", "--metered",
      "1e200"},
     1, "", "velmora-cli: Floating point overflow.\n"},
    {{"--json", "--decimal-separator", ".", "voltage-correction", "--multiplier", "1e200", "--displayed", "1",
      "--metered", "1e200"},
     1, "{\"action\":\"voltage-correction\",\"error\":\"Floating point overflow.\",\"fields\":[],\"option\":null}\n", ""},
    // two bad texts: the one read first
    {{"--decimal-separator", ".", "shunt-current", "--millivolts", "x", "--ohms", "y"}, 1, "",
     "velmora-cli: --millivolts: 'x' is not a valid floating point value.\n"},
    {{"--decimal-separator", ".", "reading", "--current", "x", "--bus", "y"}, 1, "",
     "velmora-cli: --current: 'x' is not a valid floating point value.\n"},
};

// When two texts could each cause the failure, as with 1e200 for both --multiplier and --metered,
// whose product overflows, no option is named. Plain output then has no option prefix and JSON has
// "option":null. With two unreadable texts, the option read first wins.
TEST(VelmoraCli, NamesTheOptionAtFault)
{
    expectRuns(kFaultCases);
}

// Each list's help says what nothing selected counts as, and it is so: the entry named gives
// what leaving the list out gives.
TEST(VelmoraCli, SaysWhatNothingSelectedGives)
{
    // Each pair gives a list option and the entry its help says an empty selection counts as.
    const std::pair<std::string, std::string> lists[] = {
        {"--averaging", "4"}, {"--bus-time", "204"}, {"--shunt-time", "204"}, {"--mode", "Shunt volt triggered"}};
    // The help is flattened so that wrapped lines still match. Each run of blanks and newlines
    // becomes a single space, and leading blanks are dropped because help is still empty when they
    // arrive.
    std::string help;
    for (const char c : runCli({"configuration", "--help"}).out)
        if (c != ' ' && c != '\n')
            help += c;
        else if (!help.empty() && help.back() != ' ')
            help += ' ';
    // The reference output, with every list left out.
    const CliResult nothing = runCli({"configuration"});
    for (const auto &[option, entry] : lists) {
        // Finds where this option's help entry starts; the ASSERT stops the test if the help does
        // not list it.
        const std::size_t at = help.find(option + " <ENTRY>");
        ASSERT_NE(at, std::string::npos) << option;
        // The entry runs up to the next option. If this is the last option, next is npos and
        // substr takes everything to the end of the help.
        const std::size_t next = help.find(" --", at + option.size());
        // The search runs only inside this option's section, so another option's default sentence
        // cannot satisfy it.
        EXPECT_NE(help.substr(at, next - at).find("Default: nothing selected, which counts as \"" + entry + "\"."),
                  std::string::npos)
            << help.substr(at, next - at);
        // Choosing the named entry must print exactly what leaving the list out prints, so the
        // help text and the behaviour cannot drift apart.
        EXPECT_EQ(runCli({"configuration", option, entry}).out, nothing.out) << option;
    }
}

// Help names the program, not the path it was started by.
TEST(VelmoraCli, HelpShowsHowToCallIt)
{
    // The expected first line for the top-level help, a command's help, and the short -h spelling.
    const std::pair<std::vector<std::string>, std::string> helps[] = {
        {{"--help"}, "Usage: velmora-cli [global options] command [options]\n"},
        {{"calibration", "--help"}, "Usage: velmora-cli [global options] calibration [options]\n"},
        {{"batch", "-h"}, "Usage: velmora-cli [global options] batch\n"},
    };
    // Each case is run and its first help line compared with the expected usage line.
    for (const auto &[arguments, usage] : helps) {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.front();
        // Compares only the first line. If the output has no newline, find returns npos, npos + 1
        // wraps to 0, and the empty substring fails the match.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), usage) << arguments.front();
    }
}

// A separator that number texts already use for something else would change what a text
// means: with '5', "055" would read as 0.55.
TEST(VelmoraCli, RefusesSeparatorsThatNumbersUse)
{
    // Refused separators are 'e' and 'E', the signs, a space, a tab, a further blank given as
    // escaped bytes, and three digits. Each is refused with status 2 before the command's numbers
    // are read.
    for (const std::string separator : {"e", "E", "-", "+", " ", "\t", "\xc2\xa0", "0", "5", "9"}) {
        // With '5' as the separator, "055" would become 0.55, which is why digits must be refused.
        const CliResult result = runCli({"--decimal-separator", separator, "shunt-current", "--millivolts", "055"});
        EXPECT_EQ(result.exitCode, 2) << separator;
        EXPECT_EQ(result.out, "") << separator;
        // All refused separators share one message. The separator is quoted as given, raw bytes
        // included.
        EXPECT_EQ(result.err, "velmora-cli: --decimal-separator '" + separator
                                  + "' is refused: digits, blanks, '+', '-', 'e' and 'E' already mean something in "
                                    "a number\nTry 'velmora-cli --help'.\n")
            << separator;
    }
    // A separator that is more than one byte, given as escaped bytes, counts as one character, is
    // accepted and is used both to read --ohms and to write the result.
    const CliResult arabic = runCli({"--decimal-separator", "\xd9\xab", "shunt-current", "--ohms", "0\xd9\xab" "5"});
    EXPECT_EQ(arabic.exitCode, 0);
    // With 0.5 ohms and the other values left at their defaults, the current is a tenth of an amp,
    // and it is printed with the same separator.
    EXPECT_EQ(arabic.out, "Current: 0\xd9\xab" "1 amps\n");
}

// The start texts that are decimal fractions are written with the separator in force, so a
// comma locale's defaults read as they would typed there.
TEST(VelmoraCli, WritesDefaultsWithTheSeparatorInForce)
{
    // Each case pairs arguments with the exact output expected under a comma locale.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"calibration"},
         "Max current: 32,768\nCalibration decimal: 2048\nCalibration hex: &H08 &H00\n"
         "Statement: I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00\n"},
        {{"shunt-current"}, "Current: 40 amps\n"},
        {{"voltage-correction", "--displayed", "12", "--metered", "12,3"}, "Multiplier: 0,0012812\n"},
        {{"--decimal-separator", "\xd9\xab", "shunt-resistance"}, "Resistance: 0\xd9\xab" "00250 ohms\n"},
    };
    for (const auto &c : cases) {
        // A comma locale makes ',' the separator without any option, so both defaults and typed
        // values like 12,3 use it. An explicit --decimal-separator still takes precedence over the
        // locale, as the last case shows.
        const CliResult result = runCli(c.arguments, {.environment = "LC_ALL=de_DE.UTF-8"});
        EXPECT_EQ(result.exitCode, 0) << c.arguments.front() << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments.front();
    }
    const CliResult help = runCli({"--decimal-separator", ",", "calibration", "--help"});
    // Without a locale, the option alone decides how the help writes the default shunt text.
    EXPECT_NE(help.out.find("Default: \"0,0025\"."), std::string::npos) << help.out;
    // The batch command reads JSON lines from standard input, and a line can choose its own
    // separator under the "decimal-separator" key.
    const CliResult batch = runCli({"batch"}, {.input = "{\"action\":\"shunt-current\",\"decimal-separator\":\",\"}\n"});
    // Only the exit status is checked; standard output is printed to explain a failure.
    EXPECT_EQ(batch.exitCode, 0) << batch.out;
}

// A number that fails on a full stop or a comma that is not the separator in force gets a note
// that names the one in force and the option that changes it; other failures do not.
TEST(VelmoraCli, SaysWhichSeparatorIsInForceWhenANumberFails)
{
    // Each case pairs arguments and an environment with the exact error expected.
    const struct {
        std::vector<std::string> arguments;
        std::string environment;
        std::string err;
    } cases[] = {
        {{"calibration", "--shunt", "0.001"}, "LC_ALL=de_DE.UTF-8",
         "velmora-cli: --shunt: '0.001' is not a valid floating point value.\n"
         "velmora-cli: note: numbers are read with ',' as the decimal separator; --decimal-separator . before the "
         "command reads '0.001'\n"},
        {{"reading", "--current", "0.5", "--bus", "12"}, "LC_ALL=de_DE.UTF-8",
         "velmora-cli: --current: '0.5' is not a valid floating point value.\n"
         "velmora-cli: note: numbers are read with ',' as the decimal separator; --decimal-separator . before the "
         "command reads '0.5'\n"},
        {{"--decimal-separator", "\xd9\xab", "shunt-current", "--ohms", "0,5"}, "",
         "velmora-cli: --ohms: '0,5' is not a valid floating point value.\n"
         "velmora-cli: note: numbers are read with '\xd9\xab' as the decimal separator; --decimal-separator , before "
         "the command reads '0,5'\n"},
        {{"calibration", "--shunt", "abc"}, "LC_ALL=de_DE.UTF-8",
         "velmora-cli: --shunt: 'abc' is not a valid floating point value.\n"},
        {{"current-correction", "--old", "&H8,&H00"}, "",
         "velmora-cli: --old: '$8,' is not a valid integer value.\n"},
    };
    // Every case fails with status 1, a calculation error, not status 2, a usage error.
    for (const auto &c : cases) {
        const CliResult result = runCli(c.arguments, {.environment = c.environment});
        EXPECT_EQ(result.exitCode, 1) << c.arguments.front();
        // The note appears only when the text fails on a '.' or ',' that is not the separator in
        // force. It suggests that character as the separator to give before the command. Texts
        // like 'abc' and integer texts such as --old get no note.
        EXPECT_EQ(result.err, c.err) << c.arguments.front();
    }
}

TEST(VelmoraCli, ReadsTheRegionalSeparatorByDefault)
{
    // The C locale has no regional settings to speak of: the full stop applies.
    const CliResult result = runCli({"calibration", "--shunt", "0.001"});
    // Exit status 0 means the full-stop text was accepted.
    EXPECT_EQ(result.exitCode, 0);
    // A shunt of 0.001 gives 81.920, the same 0.08192 over the shunt that 0.0025 turns into 32.768
    // in the calibration table.
    EXPECT_NE(result.out.find("Max current: 81.920\n"), std::string::npos) << result.out;
}

TEST(VelmoraCli, AnswersHelpAndVersion)
{
    // Version output is one exact line with the program name and a four-part number.
    const CliResult version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "velmora-cli 1.0.0.0\n");

    // Top-level help must exit 0.
    const CliResult help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("calibration"), std::string::npos);
    // The top-level help sends readers to each command's own help for its options.
    EXPECT_NE(help.out.find("'velmora-cli COMMAND --help' lists them"), std::string::npos) << help.out;
    // The host list is matched with its newline, so the help's wrapping is part of what is
    // checked.
    EXPECT_NE(help.out.find("take --host HOST to write it for another I2C host:\nwebmite, micropython, arduino, "
                            "i2cset."),
              std::string::npos)
        << help.out;

    // A command's help must also exit 0.
    const CliResult commandHelp = runCli({"calibration", "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_NE(commandHelp.out.find("--shunt <TEXT>"), std::string::npos) << commandHelp.out;
    // This line gives the order of the result keys. It matches the order of the fields in the
    // calibration JSON output.
    EXPECT_NE(commandHelp.out.find("\nResults, in order: max_current, calibration_decimal, calibration_hex, statement\n"),
              std::string::npos)
        << commandHelp.out;
}

// A full disk or a closed standard output is a failure, whatever was being printed.
TEST(VelmoraCli, FailsWhenItsOutputCannotBeWritten)
{
    // These commands cover plain and JSON results, every kind of help, version output and decode,
    // so that no printing path skips the write check.
    const std::vector<std::vector<std::string>> commands = {
        {"--decimal-separator", ".", "calibration"},
        {"--json", "--decimal-separator", ".", "calibration"},
        {"--help"},
        {"--version"},
        {"calibration", "--help"},
        {"batch", "--help"},
        {"decode", "&H08,&H00"},
        {"--json", "reading", "--current", "1", "--bus", "12"},
        {"reading", "--help"},
    };
    // Shell redirections. /dev/full fails writes with no space left, and '>&-' closes standard
    // output so writes hit a bad descriptor; the system error text ends each message.
    const std::pair<const char *, const char *> outputs[] = {
        {">/dev/full", "velmora-cli: cannot write to standard output: No space left on device\n"},
        {">&-", "velmora-cli: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto &arguments : commands)
        for (const auto &[redirection, message] : outputs) {
            // Each command runs once under each redirection.
            const CliResult result = runCli(arguments, {.redirections = redirection});
            // A failed write gives status 1 even for --help and --version, which otherwise exit 0.
            EXPECT_EQ(result.exitCode, 1) << arguments.front() << ' ' << redirection;
            // The error is exactly one line, so nothing else may reach standard error.
            EXPECT_EQ(result.err, message) << arguments.front() << ' ' << redirection;
        }
}

// Qt's --help-all would only add its own options, none of use here: it is neither listed nor taken.
TEST(VelmoraCli, HasNoHelpAll)
{
    // Help at the top level and for three commands must not mention help-all.
    for (const std::vector<std::string> &help : {std::vector<std::string>{"--help"}, {"calibration", "--help"},
                                                  {"batch", "--help"}, {"decode", "--help"}}) {
        const CliResult result = runCli(help);
        EXPECT_EQ(result.exitCode, 0) << help.front();
        // Help-all must not appear in any help text.
        EXPECT_EQ(result.out.find("help-all"), std::string::npos) << result.out;
    }
    // Given as an argument, --help-all is treated like any other unknown option.
    for (const std::vector<std::string> &helpAll : {std::vector<std::string>{"--help-all"}, {"calibration", "--help-all"},
                                                     {"batch", "--help-all"}, {"reading", "--help-all"}}) {
        const CliResult result = runCli(helpAll);
        // Status 2 and empty output, as for any usage error.
        EXPECT_EQ(result.exitCode, 2) << helpAll.front();
        EXPECT_EQ(result.out, "") << helpAll.front();
        // Only the quoted option name is checked, since the help pointer depends on where
        // --help-all appears.
        EXPECT_NE(result.err.find("'--help-all'"), std::string::npos) << result.err;
    }
}

} // namespace
