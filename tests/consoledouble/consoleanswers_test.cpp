// The console's answers to lines typed at the prompt, byte for byte: the echo, the output,
// errors as the firmware words them, and the next prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/consoledouble/doublesession.h"

namespace {

// One typed line and the reply expected for it; `before` builds up state in the same session, such
// as set pins, an open channel or declared arrays, and only the reply to `line` is compared.
struct AnswerCase {
    const char *name;
    std::vector<std::string> before; // lines typed first, their answers not checked
    std::string line;
    std::string answer; // between the echo's CR LF and the next prompt
};

// The answer a line gets: its echo, the answer and the prompt.
std::string answered(const AnswerCase &c) { return c.line + "\r\n" + c.answer + "> "; }

// Numbers print with a leading space where a minus sign would go, a comma moves to a tab and a
// semicolon joins without one, so "? 7\2, 7 mod 3" gives " 3", a tab and " 1". Values stored in
// integers are rounded, not cut: let z%=7/2 stores 3.5 as 4, and 2.6 put into the AS INTEGER array
// d() prints 3. An error ends the whole line, so "? 1;:frobnicate:? 2" shows the 1 but never the
// 2.
const AnswerCase kAnswers[] = {
    // PRINT's number forms: a space where a minus sign would go
    {"integer", {}, "? 1+2", " 3\r\n"},
    {"negative", {}, "print -5", "-5\r\n"},
    {"quotient is a float", {}, "? 7/2", " 3.5\r\n"},
    {"whole float", {}, "? 6/2", " 3\r\n"},
    {"nine significant digits", {}, "? 1/3", " 0.3333333333\r\n"},
    {"small float", {}, "? 2.5e-5", " 2.5e-05\r\n"},
    {"large float", {}, "? 1e7", " 1e+07\r\n"},
    {"largest plain float", {}, "? 999999.5", " 999999.5\r\n"},
    {"hex literal", {}, "? &H10+&hff", " 271\r\n"},
    {"binary literal", {}, "? &B101", " 5\r\n"},
    {"integer division", {}, "? 7\\2, 7 mod 3", " 3\t 1\r\n"},
    {"comparison", {}, "? 2>1, 1=2", " 1\t 0\r\n"},
    {"bits", {}, "? 6 and 3, 6 or 3, 1<<4", " 2\t 7\t 16\r\n"},
    {"strings", {}, "? \"a\";\"b\",\"c\"", "ab\tc\r\n"},
    {"hex$", {}, "? hex$(255,4); hex$(-1)", "00FFFFFFFFFFFFFFFFFF\r\n"},
    {"semicolon keeps the line", {}, "? 1;", " 1\r\n"},
    {"juxtaposed", {}, "? 1 2", " 1 2\r\n"},
    {"comment", {}, "? 5 ' five", " 5\r\n"},
    {"statements", {}, "? 1;:? 2", " 1 2\r\n"},
    {"mm.i2c at start", {}, "? mm.i2c", " 0\r\n"},
    {"rem", {}, "rem nothing here", ""},
    // variables and arrays
    {"float variable", {}, "x=1.5:? x", " 1.5\r\n"},
    {"unused variable is 0", {}, "? y", " 0\r\n"},
    {"integer array", {"dim a%(1)"}, "a%(1)=5:? a%(1);a%(0)", " 5 0\r\n"},
    {"float array", {"dim AS INTEGER d(2)"}, "d(2)=2.6:? d(2)", " 3\r\n"},
    {"let", {}, "let z%=7/2:? z%", " 4\r\n"},
    // errors, on a line of their own, end the line
    {"unknown command", {}, "frobnicate", "Error : Unknown command\r\n"},
    {"divide by zero", {}, "? 1/0", "Error : Divide by zero\r\n"},
    {"error after output", {}, "? 1;:frobnicate:? 2", " 1\r\nError : Unknown command\r\n"},
    {"syntax", {}, "? (1", "Error : Syntax\r\n"},
    {"array not declared", {}, "? b%(0)", "Error : B is not declared\r\n"},
    {"index out of bounds", {"dim a%(1)"}, "? a%(2)", "Error : Index out of bounds\r\n"},
    {"array of one element", {}, "dim r%(0)", "Error : Dimensions\r\n"},
    {"declared twice", {"dim a%(1)"}, "dim a%(3)", "Error : A already declared\r\n"},
    {"other type", {"dim a%(1)"}, "? a(0)", "Error : A already declared\r\n"},
    {"string in a sum", {}, "? 1+\"a\"", "Error : Expected a number\r\n"},
    // pins and I2C channels
    {"setpin", {}, "SETPIN GP0,GP1,I2C", ""},
    {"setpin by physical pins", {}, "setpin 2,1,i2c:i2c open 400,0:? mm.i2c", " 0\r\n"},
    {"setpin wrong pair", {}, "setpin gp0,gp2,i2c", "Error : Invalid configuration\r\n"},
    {"setpin wrong channel", {}, "setpin gp0,gp1,i2c2", "Error : Invalid configuration\r\n"},
    {"setpin no such pin", {}, "setpin gp23,gp1,i2c", "Error : Invalid pin\r\n"},
    {"pins not set", {}, "i2c open 100,1000", "Error : Pin not set for I2C\r\n"},
    {"second channel pins not set", {}, "i2c2 open 100,1000", "Error : Pin not set for I2C2\r\n"},
    {"second channel", {}, "setpin gp2,gp3,i2c2:i2c2 open 400,100:? mm.i2c", " 0\r\n"},
    {"speed", {"setpin gp0,gp1,i2c"}, "i2c open 200,1000", "Error : Valid speeds 100, 400, 1000\r\n"},
    {"short timeout", {"setpin gp0,gp1,i2c"}, "i2c open 100,50", "Error : Number out of bounds\r\n"},
    {"open arguments", {"setpin gp0,gp1,i2c"}, "i2c open 100", "Error : Invalid syntax\r\n"},
    {"opened twice", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c open 100,1000",
     "Error : I2C already OPEN\r\n"},
    {"not open", {"setpin gp0,gp1,i2c"}, "i2c write &h40,0,1,0", "Error : I2C not open\r\n"},
    {"unknown subcommand", {"setpin gp0,gp1,i2c"}, "i2c scan", "Error : Unknown command\r\n"},
    {"pins in use", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "setpin gp0,gp1,i2c",
     "Error : Pin 1/GP0 is in use\r\n"},
    {"close frees the pins", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "i2c close"}, "i2c open 100,1000",
     "Error : Pin not set for I2C\r\n"},
    // transfers and MM.I2C
    {"write to the chip", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h40,0,1,0:? mm.i2c",
     " 0\r\n"},
    {"write to nobody", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h3c,0,1,0:? mm.i2c",
     " 1\r\n"},
    {"chip on other pins", {"setpin gp4,gp5,i2c", "i2c open 100,1000"}, "i2c write &h40,0,1,0:? mm.i2c",
     " 1\r\n"},
    {"read the IDs", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim r%(3)"},
     "i2c write &h40,0,1,&hfe:i2c read &h40,0,2,r%():? hex$(r%(0)*256+r%(1))", "5449\r\n"},
    {"read into a float array", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim f(1)"},
     "i2c write &h40,0,1,&hff:i2c read &h40,0,2,f():? f(0);f(1)", " 34 96\r\n"},
    {"read into a string", {"setpin gp0,gp1,i2c", "i2c open 100,1000"},
     "i2c write &h40,0,1,&hfe:i2c read &h40,0,2,s$:? s$", "TI\r\n"},
    {"read from an element", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim r%(3)"},
     "i2c write &h40,0,1,&hfe:i2c read &h40,0,2,r%(2):? r%(1);r%(2);r%(3)", " 0 84 73\r\n"},
    {"write from an array", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim w%(2)", "w%(0)=5:w%(1)=8:w%(2)=&h2a",
                             "i2c write &h40,0,3,w%()", "dim r%(1)"},
     "i2c read &h40,0,2,r%():? r%(0);r%(1)", " 8 42\r\n"},
    {"write count", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h40,0,3,1,2",
     "Error : Incorrect argument count\r\n"},
    {"write length", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h40,0,300,1",
     "Error : 300 is invalid (valid is 1 to 256)\r\n"},
    {"write option", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h40,5,1,0",
     "Error : Number out of bounds\r\n"},
    {"write arguments", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c write &h40,0,1",
     "Error : Invalid syntax\r\n"},
    {"write from too short an array", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim w%(1)"},
     "i2c write &h40,0,3,w%()", "Error : Insufficient data\r\n"},
    {"read option", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim r%(1)"}, "i2c read &h40,2,2,r%()",
     "Error : 2 is invalid (valid is 0 to 1)\r\n"},
    {"read into an undeclared array", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c read &h40,0,2,q%()",
     "Error : Q is not declared\r\n"},
    {"read beyond an array", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "dim r%(1)"}, "i2c read &h40,0,3,r%()",
     "Error : Insufficient space in array\r\n"},
    {"read two bytes into a number", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c read &h40,0,2,v",
     "Error : Invalid variable\r\n"},
    {"check the chip", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c check &h40:? mm.i2c", " 0\r\n"},
    {"check nobody", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c check &h41:? mm.i2c", " 1\r\n"},
    {"check address", {"setpin gp0,gp1,i2c", "i2c open 100,1000"}, "i2c check &h80",
     "Error : Invalid I2C address\r\n"},
    {"mm.i2c follows the last transfer", {"setpin gp0,gp1,i2c", "i2c open 100,1000", "i2c check &h41"},
     "i2c check &h40:? mm.i2c", " 0\r\n"},
    // OPTION SYSTEM I2C's refusals (its restart has a test of its own)
    {"system i2c pins", {}, "option system i2c gp0,gp3", "Error : Invalid I2C pins\r\n"},
    {"system i2c on setpin's pins", {"setpin gp0,gp1,i2c"}, "option system i2c gp0,gp1",
     "Error : Pin 1/GP0 is in use\r\n"},
    {"system i2c speed word", {}, "option system i2c gp0,gp1,medium", "Error : Syntax\r\n"},
    {"other options", {}, "option explicit", "Error : Invalid option\r\n"},
};

// Fixture with no state of its own; it exists so each AnswerCase becomes one parameterized test.
class ConsoleAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ConsoleAnswers, ByteForByte)
{
    const AnswerCase &c = GetParam();
    // A fresh session per case, so variables, arrays and open channels from one case never reach
    // the next; the replies to `before` are dropped.
    DoubleSession session;
    for (const std::string &line : c.before)
        session.line(line);
    // The whole reply is compared, echo and prompt included, so one extra or missing byte fails;
    // the typed line is printed to tell failing cases apart.
    EXPECT_EQ(session.line(c.line), answered(c)) << "line=" << c.line;
}

// Each case's test name comes from its name field, so a failure shows which line broke.
INSTANTIATE_TEST_SUITE_P(Lines, ConsoleAnswers, testing::ValuesIn(kAnswers),
                         [](const testing::TestParamInfo<AnswerCase> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The editor and the prompt, before any line runs.
struct KeysCase {
    // Raw keystrokes, sent as they are with no line end added, and everything the console writes
    // back for them within a second.
    const char *name;
    std::string typed;
    std::string sent;
};

// The expected bytes trace the editor. "? 12\b\r" echoes "? 12", then four backspaces back to the
// line's start, an erase to the end of the screen, and the line redrawn as "? 1" before it runs. A
// LF right after a CR ends a second, empty line and so earns a second prompt. Ctrl-C on an empty
// line sends only a prompt, and a backspace there sends nothing.
const KeysCase kKeys[] = {
    {"nothing before the first key", "", ""},
    {"empty line", "\r", "\r\n> "},
    {"line feed ends a line too", "\n", "\r\n> "},
    {"CR LF gives a second prompt", "? 1\r\n", "? 1\r\n 1\r\n> \r\n> "},
    {"ctrl-c abandons the line", "? 12\x03", "? 12\r\n> "},
    {"ctrl-c on an empty line", "\x03", "> "},
    {"backspace redraws the line", "? 12\b\r", "? 12\b\b\b\b\x1b[0J? 1\r\n 1\r\n> "},
    {"backspace on an empty line", "\b", ""},
    {"tab to the next stop", "\t? 1\r", "  ? 1\r\n 1\r\n> "},
    {"escape sequences are ignored", "? \x1b[A1\r", "? 1\r\n 1\r\n> "},
    {"a line end ends an escape sequence", "? 1\x1b[\r", "? 1\r\n 1\r\n> "},
    {"control characters are ignored", "?\x01 1\r", "? 1\r\n 1\r\n> "},
};

// Fixture with no state of its own, parameterized over KeysCase.
class EditorKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(EditorKeys, Echo)
{
    const KeysCase &c = GetParam();
    DoubleSession session;
    // send returns what the console wrote at once; the bytes that came in the following second are
    // added, so output that arrives later still counts.
    std::string sent = session.send(c.typed);
    sent += session.wait(std::chrono::seconds(1));
    EXPECT_EQ(sent, c.sent);
}

// Test names come from case names by the same replacement as for ConsoleAnswers.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeys, testing::ValuesIn(kKeys), [](const testing::TestParamInfo<KeysCase> &info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The editor's echo of a line longer than a terminal row, and its limit on how long a line may be.
TEST(LineEditor, LongLinesWrapAndStopAt254Characters)
{
    DoubleSession session;
    // Sent with no CR, so the 300 characters stay in the editor and nothing runs.
    const std::string sent = session.send(std::string(300, '1'));
    // The 79th character fills the terminal's first row after "> ": the firmware writes " \b" after it.
    EXPECT_EQ(sent.substr(0, 79), std::string(79, '1'));
    EXPECT_EQ(sent.substr(79, 2), " \b");
    // Only the '1's are counted, so the " \b" pairs written at row ends are not taken for
    // characters; of the 300 sent, 254 are kept and the other 46 are never echoed.
    std::string shown;
    for (const char c : sent)
        if (c == '1')
            shown += c;
    EXPECT_EQ(shown.size(), 254u);
}

} // namespace
