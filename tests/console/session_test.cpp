/*
 * Drives a console::Session against a FakePico through a Link on a simulated clock, and checks
 * what it types, what it answers and how long it takes. Each test builds a Bench, starts one
 * request (identify, read, write, watch or interrupt) with its start time, and lets the link run
 * until the session is idle or a time is reached. It then takes the results and looks at the lines
 * the Pico saw, the register writes, the bytes sent and the round trips. Faults are played by
 * flags on the FakePico or the Link, and failures are judged by their Failure value and by phrases
 * in the message read as plain text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/basiclines.h"
#include "console/session.h"
#include "tests/console/fakepico.h"
#include "tests/console/link.h"
#include "tests/support/testtext.h"

using namespace console;

namespace {

// Three bytes to address 40h: the pointer 05h, then 0800h high byte first, which the read-back
// checks below expect in the calibration register.
constexpr std::u16string_view kCalibrationWrite = u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00";

// A Pico whose program opened the first channel at GP0 and GP1, as most users' programs do.
struct Bench {
    // With channel 1 already open the session needs no SETPIN or OPEN. Tests that want a closed
    // bus clear these flags again.
    Bench() { pico.pinsSet[1] = pico.open[1] = true; }
    // The Link holds a reference to the member session, so assigning a new Session into it keeps
    // the link pointed at the one in use.
    explicit Bench(Session::Options options) : Bench() { session = Session(options); }

    // Runs the request to its end and gives its one result.
    Result only(console::Millis until = 600000)
    {
        link.run(until);
        std::vector<Result> results = session.takeResults();
        // A request must end in exactly one result. When none came, a default Result is returned
        // so the test can still check its other expectations.
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? Result{} : results.front();
    }

    bool typed(std::string_view line) const
    {
        // Matches a whole command line exactly, as the FakePico stored it without its carriage
        // return.
        return std::find(pico.lines.begin(), pico.lines.end(), line) != pico.lines.end();
    }

    FakePico pico;
    Session session;
    Link link{session, pico};
};

// Messages are UTF-16, so they are made readable before any search for words.
std::string text(const std::u16string &message) { return readable(message); }

bool says(const Result &result, std::string_view words)
{
    return text(result.message).find(words) != std::string::npos;
}

} // namespace

TEST(Session, IdentifiesTheChipInOneCommandLine)
{
    Bench bench;
    // An empty target gives the defaults: channel 1 and address 40h, as the command lines checked
    // below show.
    bench.session.identify({}, 0);
    const Result result = bench.only();
    EXPECT_TRUE(result.ok()) << text(result.message);
    // 5449h and 2260h are the IDs the FakePico's chip holds unless a test changes them, as the
    // wrong-chip case shows.
    EXPECT_EQ(result.registers, (std::vector<RegisterValue>{{0xFE, 0x5449}, {0xFF, 0x2260}}));
    // the prompt found with a carriage return, the array declared, then one line that reads
    // both IDs
    EXPECT_EQ(bench.pico.lines, (std::vector<std::string>{"", "DIM vm%(1)",
                                                          readLines(1, 0x40, std::vector<std::uint8_t>{0xFE, 0xFF}, 250)[0].text}));
    // Round trips count carriage returns sent, so the three lines above make three.
    EXPECT_EQ(bench.link.roundTrips, 3);
}

// Every register in four command lines of up to three reads each, the prompt found and the
// array declared first: within 150 ms at 115200 baud, and 4 round trips once the console is
// known to be at its prompt.
TEST(Session, ReadsAllRegistersWithinTheirTimeAtSerialSpeed)
{
    Bench bench;
    bench.session.read({}, allRegisters(), 0);
    const Result first = bench.only();
    ASSERT_TRUE(first.ok()) << text(first.message);
    std::vector<RegisterValue> expected;
    // The expected list is the FakePico's whole register map in ascending pointer order, so the
    // read must return every register the map holds and in that order.
    for (const auto &[pointer, value] : bench.pico.registers)
        expected.push_back({static_cast<std::uint8_t>(pointer), value});
    EXPECT_EQ(first.registers, expected);
    // Six is the bare carriage return, the DIM and four read lines.
    EXPECT_EQ(bench.link.roundTrips, 6);
    EXPECT_LE(bench.link.now(), 150);

    const console::Millis start = bench.link.now();
    bench.session.read({}, allRegisters(), start);
    EXPECT_TRUE(bench.only().ok());
    // The prompt is now known and the array declared, so only the four read lines are added.
    EXPECT_EQ(bench.link.roundTrips, 6 + 4);
    EXPECT_LE(bench.link.now() - start, 150);
}

// The array reads land in is declared once; when it is there already, or gone because a
// program ran in between, the reads go on.
TEST(Session, KeepsTheArrayReadsLandIn)
{
    Bench bench;
    // This identify runs with the array already there, and it must still succeed.
    bench.pico.arrayDeclared = true; // left from an earlier session
    bench.session.identify({}, 0);
    EXPECT_TRUE(bench.only().ok());

    bench.pico.arrayDeclared = false; // RUN clears the prompt's variables
    bench.session.read({}, allRegisters(), bench.link.now());
    const Result result = bench.only();
    EXPECT_TRUE(result.ok()) << text(result.message);
    EXPECT_EQ(result.registers.size(), 10u);
    // The count covers both requests, since the Pico's lines are never cleared between them.
    EXPECT_EQ(std::count(bench.pico.lines.begin(), bench.pico.lines.end(), "DIM vm%(1)"), 2);

    // With DIM now refused, the read cannot declare its array and must fail, naming both the
    // Pico's answer and the line it was given.
    bench.pico.refused = "DIM";
    bench.pico.refusal = "Not enough memory";
    bench.pico.arrayDeclared = false;
    bench.session.read({}, allRegisters(), bench.link.now());
    const Result refused = bench.only();
    EXPECT_EQ(refused.failure, Failure::PicoError);
    EXPECT_TRUE(says(refused, "\"Error : Not enough memory\" to \"DIM vm%(1)\"")) << text(refused.message);
}

TEST(Session, OpensTheBusOnlyWhenNeededAndClosesWhatItOpened)
{
    struct Case {
        const char *name;
        bool pinsSet, open, systemBus;
        int channel;
        I2CPins pins;
        std::vector<std::string> busLines; // besides the reads, in order
        bool pinsSetAfter, openAfter;
    };
    const Case cases[] = {
        {"pins not set", false, false, false, 1, {0, 1},
         {"SETPIN GP0,GP1,I2C", "I2C OPEN 100,1000", "I2C CLOSE"}, false, false},
        {"pins set, bus closed", true, false, false, 1, {0, 1},
         {"I2C OPEN 100,1000", "I2C CLOSE", "SETPIN GP0,GP1,I2C"}, true, false},
        {"second channel", false, false, false, 2, {26, 27},
         {"SETPIN GP26,GP27,I2C2", "I2C2 OPEN 100,1000", "I2C2 CLOSE"}, false, false},
        {"opened by the user's program", true, true, false, 1, {0, 1}, {}, true, true},
        {"OPTION SYSTEM I2C", false, false, true, 1, {0, 1}, {}, false, false},
    };
    for (const Case &c : cases) {
        Bench bench;
        const int ch = c.channel;
        // Channel 1 is cleared first so that each case starts from only its own bus state.
        bench.pico.pinsSet[1] = bench.pico.open[1] = false;
        bench.pico.pinsSet[ch] = c.pinsSet;
        bench.pico.open[ch] = c.open;
        bench.pico.systemBus[ch] = c.systemBus;
        bench.session.identify({ch, 0x40, c.pins}, 0);
        const Result result = bench.only();
        EXPECT_TRUE(result.ok()) << c.name << ": " << text(result.message);
        std::vector<std::string> busLines;
        // Only the bus lines are kept, so the reads between them do not matter to the comparison.
        for (const std::string &line : bench.pico.lines)
            if (line.find("SETPIN") == 0 || line.find(" OPEN ") != std::string::npos || line.find(" CLOSE") != std::string::npos)
                busLines.push_back(line);
        // When the pins were already set, SETPIN follows CLOSE and they stay set afterwards, so
        // the pins are left as found. When they were not set, they stay unset.
        EXPECT_EQ(busLines, c.busLines) << c.name;
        EXPECT_EQ(bench.pico.pinsSet[ch], c.pinsSetAfter) << c.name;
        EXPECT_EQ(bench.pico.open[ch], c.openAfter) << c.name;
        EXPECT_EQ(bench.pico.systemBus[ch], c.systemBus) << c.name;
        // One note exactly when the session opened a bus itself. A bus the user's program or
        // OPTION SYSTEM I2C opened gets no lines and no note.
        EXPECT_EQ(result.notes.size(), c.busLines.empty() ? 0u : 1u) << c.name;
    }
}

// No pins, wrong pins, no chip, other IDs, a running program, a statement Velmora does not
// send: the chip's registers are never written.
TEST(Session, WritesNothingWhenThePinsTheAddressOrTheIDsAreWrong)
{
    struct Case {
        const char *name;
        std::u16string statement;
        std::optional<I2CPins> pins;
        void (*setUp)(FakePico &);
        Failure failure;
        std::string says;
        bool anythingSent;
    };
    // anythingSent is false where the session can refuse from the statement or the pins alone: GP2
    // cannot carry channel 1, register 04h is not writable, and a carriage return would make two
    // lines.
    const Case cases[] = {
        {"bus closed, no pins", std::u16string(kCalibrationWrite), std::nullopt,
         [](FakePico &p) { p.pinsSet[1] = p.open[1] = false; }, Failure::NoPins, "\"Error : Pin not set for I2C\"", true},
        {"bus closed, pins of the other channel", std::u16string(kCalibrationWrite), I2CPins{2, 3},
         [](FakePico &p) { p.pinsSet[1] = p.open[1] = false; }, Failure::WrongPins, "GP2 is no SDA pin of I2C", false},
        {"no chip at the address", u"I2C WRITE &H41,&H00,&H03,&H05,&H08,&H00", std::nullopt, [](FakePico &) {},
         Failure::NoChip, "No chip answers at &H41 on I2C (MM.I2C 1", true},
        {"bus held low", std::u16string(kCalibrationWrite), std::nullopt, [](FakePico &p) { p.transferStatus = 2; },
         Failure::BusTimeout, "timed out (MM.I2C 2)", true},
        {"another chip", std::u16string(kCalibrationWrite), std::nullopt, [](FakePico &p) { p.registers[0xFF] = 0x2270; },
         Failure::WrongChip, "die ID 2270h, where an INA226 reads 5449h and 2260h", true},
        {"a running program", std::u16string(kCalibrationWrite), std::nullopt,
         [](FakePico &p) {
             p.programRunning = true;
             p.programOutput = "I = 1.25\r\n";
         },
         Failure::ProgramRunning, "it printed \"I = 1.25\"", true},
        {"a read-only register", u"I2C WRITE &H40,&H00,&H03,&H04,&H08,&H00", std::nullopt, [](FakePico &) {},
         Failure::BadStatement, "Nothing was sent", false},
        {"a line break", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00\r:I2C WRITE &H40,&H00,&H03,&H00,&H80,&H00",
         std::nullopt, [](FakePico &) {}, Failure::BadStatement, "line break", false},
    };
    for (const Case &c : cases) {
        Bench bench;
        c.setUp(bench.pico);
        bench.session.write(c.statement, c.pins, false, 0);
        const Result result = bench.only();
        EXPECT_EQ(result.failure, c.failure) << c.name << ": " << text(result.message);
        EXPECT_TRUE(says(result, c.says)) << c.name << ": " << text(result.message);
        // In every case, even after the bus was opened and the IDs read, no register is written
        // and the statement is never typed.
        EXPECT_TRUE(bench.pico.registerWrites.empty()) << c.name;
        EXPECT_FALSE(bench.typed(readable(c.statement))) << c.name;
        EXPECT_EQ(!bench.link.sent.empty(), c.anythingSent) << c.name;
        // No Ctrl-C is sent, so a running program is left running.
        EXPECT_EQ(bench.link.sent.find('\x03'), std::string::npos) << c.name;
    }
}

// A channel or address no command can reach, or pins that cannot carry the channel: refused
// before anything is sent.
TEST(Session, SendsNothingForATargetNoCommandReaches)
{
    struct Case {
        Target target;
        Failure failure;
        std::string says;
    };
    const Case cases[] = {
        {{3, 0x40, std::nullopt}, Failure::WrongPins, "no I2C channel 3"},
        {{0, 0x40, std::nullopt}, Failure::WrongPins, "no I2C channel 0"},
        {{1, 0x80, std::nullopt}, Failure::NoChip, "No chip can answer at &H80"},
        {{2, 0x40, I2CPins{0, 1}}, Failure::WrongPins, "GP0 is no SDA pin of I2C2"},
    };
    for (const Case &c : cases) {
        Bench bench;
        // All three requests start at time 0 and none gets Busy, so each is refused at once
        // without taking up the session.
        bench.session.identify(c.target, 0);
        bench.session.read(c.target, allRegisters(), 0);
        bench.session.watch(c.target, 100, 0);
        bench.link.run();
        const std::vector<Result> results = bench.session.takeResults();
        EXPECT_EQ(results.size(), 3u) << c.says;
        for (const Result &result : results) {
            EXPECT_EQ(result.failure, c.failure) << c.says;
            EXPECT_TRUE(says(result, c.says)) << text(result.message);
        }
        EXPECT_TRUE(bench.link.sent.empty()) << c.says;
        EXPECT_FALSE(bench.session.busy()) << c.says;
    }
}

TEST(Session, WritesToAnotherChipOnlyWhenTheUserInsists)
{
    Bench bench;
    // FEh no longer reads 5449h, yet the third argument to write lets the statement go through.
    // The one write made and a note quoting 1234h follow.
    bench.pico.registers[0xFE] = 0x1234;
    bench.session.write(kCalibrationWrite, std::nullopt, true, 0);
    const Result result = bench.only();
    EXPECT_TRUE(result.ok()) << text(result.message);
    EXPECT_EQ(bench.pico.registerWrites, (std::vector<std::pair<int, std::uint16_t>>{{5, 0x0800}}));
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(text(result.notes[0]).find("1234h"), std::string::npos);
}

// The statement typed exactly as given, and done only when the register reads back what it
// keeps of it.
TEST(Session, WritesTheStatementAsShownAndChecksTheReadBack)
{
    struct Case {
        std::u16string statement;
        std::uint16_t maskEnableBefore;
        std::vector<ReadBack> readBack;
    };
    // Each ReadBack is the pointer, the value written, the bits the register keeps and what it
    // read. 8800h masked by 7FFFh is 0800h, so that read matches.
    const Case cases[] = {
        {std::u16string(kCalibrationWrite), 0, {{0x05, 0x0800, 0x7FFF, 0x0800}}},
        {u"i2c write 64, 0, 3, 5, &H88, 0 ' bit 15 is not kept", 0, {{0x05, 0x8800, 0x7FFF, 0x0800}}},
        {u"I2C WRITE &H40,&H00,&H03,&H00,&H45,&H27", 0, {{0x00, 0x4527, 0x7FFF, 0x4527}}},
        // the conversion ready flag (D3) is the chip's: it does not spoil the check
        {u"I2C WRITE &H40,&H00,&H03,&H06,&H80,&H01", 0x0008, {{0x06, 0x8001, 0xFC03, 0x8009}}},
        {u"I2C WRITE &H40,&H00,&H03,&H07,&HFF,&HFF", 0, {{0x07, 0xFFFF, 0xFFFF, 0xFFFF}}},
        // a reset: every writable register back to its power-on value
        {u"I2C WRITE &H40,&H00,&H03,&H00,&H80,&H00", 0x8001,
         {{0x00, 0x4127, 0x7FFF, 0x4127}, {0x05, 0, 0x7FFF, 0}, {0x06, 0, 0xFC03, 0}, {0x07, 0, 0xFFFF, 0}}},
    };
    for (const Case &c : cases) {
        Bench bench;
        bench.pico.registers[0x06] = c.maskEnableBefore;
        bench.session.write(c.statement, std::nullopt, false, 0);
        const Result result = bench.only();
        EXPECT_TRUE(result.ok()) << readable(c.statement) << ": " << text(result.message);
        EXPECT_EQ(result.readBack, c.readBack) << readable(c.statement);
        EXPECT_TRUE(bench.typed(readable(c.statement))) << readable(c.statement);
        // Even the reset, which checks four registers, is only one register write.
        EXPECT_EQ(bench.pico.registerWrites.size(), 1u) << readable(c.statement);
    }
}

TEST(Session, ReportsAWriteThatDidNotTake)
{
    Bench bench;
    // The register keeps its earlier value, 0A00h here, so the read-back differs from the 0800h
    // written and the message names both with the kept mask.
    bench.pico.writesTake = false;
    bench.session.write(kCalibrationWrite, std::nullopt, false, 0);
    const Result result = bench.only();
    EXPECT_EQ(result.failure, Failure::ReadBackDiffers);
    EXPECT_EQ(result.readBack, (std::vector<ReadBack>{{0x05, 0x0800, 0x7FFF, 0x0A00}}));
    EXPECT_TRUE(says(result, "calibration (05h) register reads 0A00h after the write, where the bits it keeps "
                             "(7FFFh) should read 0800h"))
        << text(result.message);
}

TEST(Session, OpensTheSecondChannelForAnI2C2Statement)
{
    Bench bench;
    // The Bench leaves channel 2 closed, so the session sets GP2 and GP3 for I2C2, opens it and
    // closes it again.
    bench.session.write(u"I2C2 WRITE &H40,&H00,&H03,&H05,&H08,&H00", I2CPins{2, 3}, false, 0);
    const Result result = bench.only();
    EXPECT_TRUE(result.ok()) << text(result.message);
    EXPECT_TRUE(bench.typed("SETPIN GP2,GP3,I2C2"));
    EXPECT_TRUE(bench.typed("I2C2 CLOSE"));
    EXPECT_FALSE(bench.pico.open[2]);
}

TEST(Session, NamesWhatThePicoAnsweredWhenItRefusesACommand)
{
    Bench bench;
    bench.pico.pinsSet[1] = bench.pico.open[1] = false;
    // SETPIN is the first line that needs the Pico to act, since channel 1 is unset here, and the
    // result quotes its refusal word for word.
    bench.pico.refused = "SETPIN";
    bench.pico.refusal = "Pin 1 is reserved on startup";
    bench.session.identify({1, 0x40, I2CPins{0, 1}}, 0);
    const Result result = bench.only();
    EXPECT_EQ(result.failure, Failure::PicoError);
    EXPECT_TRUE(says(result, "answered \"Error : Pin 1 is reserved on startup\" to \"SETPIN GP0,GP1,I2C\""))
        << text(result.message);
}

TEST(Session, LeavesARunningProgramAloneAndStopsItOnlyOnInterrupt)
{
    Bench bench;
    bench.pico.programRunning = true;
    bench.pico.programOutput = "V= 12.0\r\n";
    // The program's output, not a prompt, comes back, so identify ends with ProgramRunning and
    // leaves the program running.
    bench.session.identify({}, 0);
    EXPECT_EQ(bench.only().failure, Failure::ProgramRunning);
    EXPECT_TRUE(bench.pico.programRunning);

    // Only an explicit interrupt sends Ctrl-C, exactly one, and it ends as its own Interrupt
    // operation.
    bench.session.interrupt(bench.link.now());
    const Result stopped = bench.only();
    EXPECT_TRUE(stopped.ok()) << text(stopped.message);
    EXPECT_EQ(stopped.operation, Operation::Interrupt);
    EXPECT_FALSE(bench.pico.programRunning);
    EXPECT_EQ(std::count(bench.link.sent.begin(), bench.link.sent.end(), '\x03'), 1);

    // Once the program stops, the prompt is back and an identify works again.
    bench.session.identify({}, bench.link.now());
    EXPECT_TRUE(bench.only().ok());
}

TEST(Session, SaysWhenNothingAnswersWithinASecond)
{
    struct Case {
        const char *name;
        bool interrupt;
        void (*setUp)(Bench &);
        Failure failure;
    };
    // The first two cases get no answer at all. In the third, Ctrl-C reaches a program whose break
    // key is off and it keeps running. Each ends on a deadline one second after it starts.
    const Case cases[] = {
        {"a program that prints nothing", false,
         [](Bench &b) { b.pico.programRunning = true; }, Failure::NoAnswer},
        {"nothing on the line", false, [](Bench &b) { b.link.silent = true; }, Failure::NoAnswer},
        {"break key off", true,
         [](Bench &b) {
             b.pico.programRunning = true;
             b.pico.breakKeyOff = true;
         },
         Failure::BreakIgnored},
    };
    for (const Case &c : cases) {
        Bench bench;
        c.setUp(bench);
        if (c.interrupt)
            bench.session.interrupt(0);
        else
            bench.session.identify({}, 0);
        const Result result = bench.only();
        EXPECT_EQ(result.failure, c.failure) << c.name << ": " << text(result.message);
        // The result is timed by the simulated clock and must come between 1000 and 1010 ms.
        EXPECT_GE(result.at, 1000) << c.name;
        EXPECT_LE(result.at, 1010) << c.name;
        EXPECT_FALSE(bench.session.busy()) << c.name;
    }
}

TEST(Session, NoticesALostConnectionWithinASecond)
{
    Bench bench;
    bench.session.identify({}, 0);
    ASSERT_TRUE(bench.only().ok());

    // Bytes still leave while the Pico gets none, so no echo comes back. The session must give up
    // within a second, saying that nothing was echoed.
    bench.link.silent = true; // the cable pulled, the port none the wiser
    const console::Millis start = bench.link.now();
    bench.session.identify({}, start);
    const Result silent = bench.only();
    EXPECT_EQ(silent.failure, Failure::ConnectionLost);
    EXPECT_LE(silent.at - start, 1000);
    EXPECT_TRUE(says(silent, "did not echo")) << text(silent.message);

    // After the port reports the loss, a new request fails at once with no run of the link at all.
    bench.session.connectionLost(bench.link.now()); // and then the port notices
    bench.session.identify({}, bench.link.now());
    const std::vector<Result> refused = bench.session.takeResults();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].failure, Failure::ConnectionLost);
}

TEST(Session, EndsTheRequestWhenTheTransportCloses)
{
    Bench bench;
    bench.session.read({}, allRegisters(), 0);
    // Losing the transport mid-read gives the read its result right away and clears the session's
    // deadline.
    bench.session.connectionLost(0);
    const std::vector<Result> results = bench.session.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].failure, Failure::ConnectionLost);
    EXPECT_FALSE(bench.session.busy());
    EXPECT_FALSE(bench.session.deadline());
}

// A command line runs only once its echo has come back whole: one longer than the WebMite's
// editor takes (which ignores the characters beyond) is erased, and so is a line the wire
// garbled; neither runs then or with the next line.
TEST(Session, RunsALineOnlyWhenItsEchoIsWhole)
{
    Session::Options options;
    // At 400 characters a read line packs 359 characters, more than the 254 the FakePico echoes.
    // The session must stop before anything runs, so no transfer is made.
    options.longestCommand = 400;
    Bench cut(options);
    cut.session.read({}, allRegisters(), 0);
    const Result result = cut.only();
    EXPECT_EQ(result.failure, Failure::UnexpectedAnswer);
    EXPECT_TRUE(says(result, "echoed only 254 of the 359 characters")) << text(result.message);
    EXPECT_TRUE(result.registers.empty());
    EXPECT_EQ(cut.pico.transfers, 0);
    // erased, not run with the next line typed, and no Ctrl-C
    cut.session.identify({}, cut.link.now());
    cut.link.run();
    // The next line typed arrives alone, so the cut line was erased and not joined to it.
    EXPECT_EQ(cut.pico.lines.back(), readLines(1, 0x40, std::vector<std::uint8_t>{0xFE, 0xFF}, 400)[0].text);
    EXPECT_EQ(cut.link.sent.find('\x03'), std::string::npos);

    Bench garbled;
    // The array is declared already, so the line count before the write is known.
    garbled.pico.arrayDeclared = true;
    garbled.session.identify({}, 0);
    ASSERT_TRUE(garbled.only().ok());
    // The statement follows the identification line and its carriage return; its "&H08"
    // arrives as "&H09", a statement that would write 0900h.
    const std::string ids = readLines(1, 0x40, std::vector<std::uint8_t>{0xFE, 0xFF}, 250)[0].text;
    // The offset is the bytes sent so far, the identification line, its carriage return and the 33
    // characters before the "8" of "&H08". The Link turns that one byte into "9".
    garbled.link.corruptAt = garbled.link.sent.size() + ids.size() + 1 + std::string_view("I2C WRITE &H40,&H00,&H03,&H05,&H0").size();
    garbled.session.write(kCalibrationWrite, std::nullopt, false, garbled.link.now());
    const Result refused = garbled.only();
    EXPECT_EQ(refused.failure, Failure::UnexpectedAnswer) << text(refused.message);
    EXPECT_TRUE(says(refused, "echoed \"I2C WRITE &H40,&H00,&H03,&H05,&H09,&H00\" for")) << text(refused.message);
    // The echo differs from what was sent, so the line is not run.
    EXPECT_TRUE(garbled.pico.registerWrites.empty());
    garbled.session.identify({}, garbled.link.now());
    EXPECT_TRUE(garbled.only().ok());
    // The next identify works and still nothing has been written, so the garbled line was erased
    // and never run.
    EXPECT_TRUE(garbled.pico.registerWrites.empty());
}

TEST(Session, TakesSplitReadsAndTerminalNoiseAsTheyCome)
{
    // Every piece size from 1 to 9 bytes, with an escape sequence between pieces, must still give
    // a write that takes.
    for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
        Bench bench;
        bench.link.chunk = chunk;
        bench.link.noise = "\x1b[?25h";
        bench.session.write(kCalibrationWrite, std::nullopt, false, 0);
        const Result result = bench.only();
        EXPECT_TRUE(result.ok()) << "chunk " << chunk << ": " << text(result.message);
        EXPECT_EQ(bench.pico.registers[5], 0x0800) << "chunk " << chunk;
    }
}

TEST(Session, RefusesASecondRequestWhileOneRuns)
{
    Bench bench;
    bench.session.identify({}, 0);
    // The read is refused at once as Busy while the identify, which already started, goes on to
    // its own result.
    bench.session.read({}, allRegisters(), 0);
    std::vector<Result> early = bench.session.takeResults();
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].failure, Failure::Busy);
    EXPECT_TRUE(bench.only().ok());
}

TEST(Session, InterruptEndsTheRequestInProgress)
{
    Bench bench;
    bench.session.read({}, allRegisters(), 0);
    // Interrupting a read in progress gives two results: the read, Interrupted, and the interrupt
    // itself, ok.
    bench.session.interrupt(0);
    bench.link.run();
    const std::vector<Result> results = bench.session.takeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].failure, Failure::Interrupted);
    EXPECT_EQ(results[1].operation, Operation::Interrupt);
    EXPECT_TRUE(results[1].ok()) << text(results[1].message);
    bench.session.identify({}, bench.link.now());
    EXPECT_TRUE(bench.only().ok());
}

// Ten readings a second, each of the four measuring registers, until stopped; the bus the
// watch opened is closed when it stops.
TEST(Session, WatchesTenTimesASecond)
{
    Bench bench;
    bench.pico.pinsSet[1] = bench.pico.open[1] = false;
    // A period of 100 ms run to 1000 ms gives ten readings. Each must arrive before its slot ends,
    // so reading i comes before i*100 + 100.
    bench.session.watch({1, 0x40, I2CPins{0, 1}}, 100, 0);
    bench.link.run(1000);
    const std::vector<Result> readings = bench.session.takeResults();
    ASSERT_EQ(readings.size(), 10u);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        EXPECT_TRUE(readings[i].ok()) << text(readings[i].message);
        EXPECT_EQ(readings[i].registers,
                  (std::vector<RegisterValue>{{0x01, 0x1F40}, {0x02, 0x2580}, {0x03, 0x12C0}, {0x04, 0x2710}}));
        EXPECT_LT(readings[i].at, static_cast<console::Millis>(i * 100 + 100)) << "reading " << i;
    }
    // Only the first reading carries the note that the session opened the bus, and the bus stays
    // open between readings.
    EXPECT_EQ(readings[0].notes.size(), 1u);
    EXPECT_TRUE(bench.pico.open[1]);

    // Stopping gives no result of its own. It closes the bus and leaves the pins unset, as they
    // were before the watch.
    bench.session.stopWatch(bench.link.now());
    bench.link.run();
    EXPECT_FALSE(bench.session.busy());
    EXPECT_TRUE(bench.session.takeResults().empty());
    EXPECT_FALSE(bench.pico.open[1]);
    EXPECT_FALSE(bench.pico.pinsSet[1]);
}

TEST(Session, EndsAWatchWhoseConnectionFallsSilent)
{
    Bench bench;
    bench.session.watch({}, 100, 0);
    // By 450 ms there are five readings, at 0, 100, 200, 300 and 400 ms.
    bench.link.run(450);
    EXPECT_EQ(bench.session.takeResults().size(), 5u);
    bench.link.silent = true;
    bench.link.run();
    const std::vector<Result> results = bench.session.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].failure, Failure::ConnectionLost);
    // Silence from 500 ms on must end the watch within the one-second limit, as ConnectionLost.
    EXPECT_LE(results[0].at, 500 + 1000);
    EXPECT_FALSE(bench.session.busy());
}

TEST(Session, ShowsTheExchangeAsPrintableText)
{
    Bench bench;
    bench.link.noise = "\x1b[?25h\x07";
    bench.session.identify({}, 0);
    bench.link.run();
    const std::vector<TranscriptLine> transcript = bench.session.takeTranscript();
    ASSERT_FALSE(transcript.empty());
    const std::string line = readLines(1, 0x40, std::vector<std::uint8_t>{0xFE, 0xFF}, 250)[0].text;
    // The typed line shows both as sent and, after the prompt, as echoed. Escape sequences and
    // bell bytes are stripped, so every character stays printable.
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), TranscriptLine{false, line}), transcript.end());
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), TranscriptLine{true, "> " + line}), transcript.end());
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), TranscriptLine{true, " 0 0 84 73"}), transcript.end());
    for (const TranscriptLine &entry : transcript)
        for (const char c : entry.text)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << entry.text;
}
