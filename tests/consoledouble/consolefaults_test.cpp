// The console double's faults and start states: what a host sees when the chip is missing,
// the bus hangs, the line loses or adds bytes, the connection breaks, a program runs, or
// the system I2C is set.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/consoledouble/doublesession.h"
#include "tests/support/consoledouble/seededrandom.h"

namespace {

using consoledouble::DoubleSettings;
using namespace std::chrono_literals;

// Sets GP0 and GP1 for the first I2C channel and opens it at speed 100 with timeout 1000; the
// stuck-bus test below shows that timeout counted in milliseconds.
const char *const kOpenBus = "setpin gp0,gp1,i2c:i2c open 100,1000";

TEST(ConsoleFaults, NoChipNeverAcknowledges)
{
    DoubleSettings settings;
    settings.bus.chipPresent = false;
    DoubleSession session(settings);
    session.line(kOpenBus);
    EXPECT_EQ(session.line("i2c check &h40:? mm.i2c"), "i2c check &h40:? mm.i2c\r\n 1\r\n> ");
    // MM.I2C is 1 when nothing acknowledges; the failed read still leaves r%(0) at 0, not the 9
    // stored just before it.
    EXPECT_EQ(session.line("dim r%(1):r%(0)=9:i2c read &h40,0,2,r%():? mm.i2c;r%(0)"),
              "dim r%(1):r%(0)=9:i2c read &h40,0,2,r%():? mm.i2c;r%(0)\r\n 1 0\r\n> ");
}

TEST(ConsoleFaults, StuckBusTimesOutAfterTheOpenTimeout)
{
    DoubleSettings settings;
    settings.bus.busStuck = true;
    DoubleSession session(settings);
    session.line("setpin gp0,gp1,i2c:i2c open 100,300");
    // send returns only the echo; the answer comes once the 300 ms timeout has passed: nothing at
    // 299 ms, then MM.I2C 2 at 300 ms, a different code from the 1 of a missing chip.
    EXPECT_EQ(session.send("i2c write &h40,0,1,0:? mm.i2c\r"), "i2c write &h40,0,1,0:? mm.i2c\r\n");
    EXPECT_EQ(session.wait(299ms), "");
    EXPECT_EQ(session.wait(1ms), " 2\r\n> ");
}

TEST(ConsoleFaults, TypedAheadWaitsForTheTransfer)
{
    DoubleSettings settings;
    settings.bus.busStuck = true;
    DoubleSession session(settings);
    session.line("setpin gp0,gp1,i2c:i2c open 100,300");
    // Both lines go in one send; the second waits in the input until CHECK gives up.
    session.send("i2c check &h40\r? 5\r");
    // CHECK waits 1 ms on a stuck bus; the typed line is echoed only after the prompt returns.
    EXPECT_EQ(session.wait(1ms), "> ? 5\r\n 5\r\n> ");
}

TEST(ConsoleFaults, CtrlCStopsTheRestOfALine)
{
    DoubleSettings settings;
    settings.bus.busStuck = true;
    DoubleSession session(settings);
    session.line(kOpenBus);
    session.send("i2c write &h40,0,1,0:? 1\r? 2\r");
    // Ctrl-C during the hung write sends nothing at once: the prompt waits until the transfer
    // ends.
    EXPECT_EQ(session.send("\x03"), "");
    // The write ends after its second; what followed it, and what was typed ahead, never run.
    EXPECT_EQ(session.wait(2s), "> ");
}

TEST(ConsoleFaults, StuckBusWithoutTimeoutHoldsUntilCtrlC)
{
    DoubleSettings settings;
    settings.bus.busStuck = true;
    DoubleSession session(settings);
    // A timeout of 0 sets no limit, so the write on the stuck bus waits as long as the host does.
    session.line("setpin gp0,gp1,i2c:i2c open 100,0");
    session.send("i2c write &h40,0,1,0\r");
    EXPECT_EQ(session.wait(std::chrono::hours(1)), "");
    // Here Ctrl-C answers with the prompt at once, unlike during a write that has a timeout.
    EXPECT_EQ(session.send("\x03"), "> ");
}

TEST(ConsoleFaults, OtherIds)
{
    DoubleSettings settings;
    settings.bus.chip.manufacturerId = 0x4142;
    settings.bus.chip.dieId = 0x2271;
    DoubleSession session(settings);
    session.line(kOpenBus);
    // Each ID is read by writing its register pointer, then reading two bytes, high byte first,
    // and combining them as r%(0)*256+r%(1).
    session.line("dim r%(1):i2c write &h40,0,1,&hfe:i2c read &h40,0,2,r%():a=r%(0)*256+r%(1)");
    session.line("i2c write &h40,0,1,&hff:i2c read &h40,0,2,r%():b=r%(0)*256+r%(1)");
    EXPECT_EQ(session.line("? hex$(a);\" \";hex$(b)"), "? hex$(a);\" \";hex$(b)\r\n4142 2271\r\n> ");
}

TEST(ConsoleFaults, OtherAddress)
{
    DoubleSettings settings;
    settings.bus.chip.address = 0x45;
    DoubleSession session(settings);
    session.line(kOpenBus);
    // MM.I2C follows only the last transfer, so the first check's result is kept in a before the
    // second check runs.
    EXPECT_EQ(session.line("i2c check &h40:a=mm.i2c:i2c check &h45:? a;mm.i2c"),
              "i2c check &h40:a=mm.i2c:i2c check &h45:? a;mm.i2c\r\n 1 0\r\n> ");
}

// loseOutput 0.3 drops bytes the console sends, chosen by a generator seeded with 42. Two sessions
// with the same seed lose the same bytes, seed 43 loses others, and less than half of the clean
// reply is lost.
TEST(ConsoleFaults, LostOutputIsTheSameForTheSameSeed)
{
    DoubleSettings settings;
    settings.link.loseOutput = 0.3;
    settings.link.seed = 42;
    DoubleSession first(settings);
    DoubleSession second(settings);
    const std::string line = "? \"the quick brown fox jumps over the lazy dog\"";
    const std::string a = first.line(line);
    EXPECT_EQ(a, second.line(line));
    DoubleSession clean;
    const std::string whole = clean.line(line);
    EXPECT_LT(a.size(), whole.size());
    EXPECT_GT(a.size(), whole.size() / 2);
    settings.link.seed = 43;
    DoubleSession other(settings);
    EXPECT_NE(other.line(line), a);
}

TEST(ConsoleFaults, LostInput)
{
    DoubleSettings settings;
    settings.link.loseInput = 1;
    DoubleSession session(settings);
    // With loseInput 1 every typed byte is lost, so there is no echo, answer or prompt.
    EXPECT_EQ(session.line("? 1"), "");
}

TEST(ConsoleFaults, GarbageAtStartThenTheAnswer)
{
    DoubleSettings settings;
    settings.link.garbageAtStart = 16;
    DoubleSession session(settings);
    const std::string sent = session.line("? 1");
    // The size check shows the 16 bytes come only before the echo, with nothing added after them.
    ASSERT_EQ(sent.size(), 16 + std::string("? 1\r\n 1\r\n> ").size());
    EXPECT_EQ(sent.substr(16), "? 1\r\n 1\r\n> ");
}

TEST(ConsoleFaults, GarbageAmongTheAnswer)
{
    DoubleSettings settings;
    settings.link.garbageRate = 0.5;
    DoubleSession session(settings);
    const std::string sent = session.line("? 123456789");
    // Only the length is checked, since where the added bytes fall and what they are depends on
    // the generator.
    EXPECT_GT(sent.size(), std::string("? 123456789\r\n 123456789\r\n> ").size());
}

TEST(ConsoleFaults, DropAfterBytes)
{
    DoubleSettings settings;
    settings.link.dropAfter = 7;
    DoubleSession session(settings);
    // dropAfter 7 cuts the line after seven bytes: "?", a space, "1", "2", CR, LF and the space
    // before the 12. After the drop nothing comes back.
    EXPECT_EQ(session.line("? 12"), "? 12\r\n ");
    EXPECT_TRUE(session.console().dropped());
    EXPECT_EQ(session.line("? 3"), "");
}

TEST(ConsoleFaults, DropHalfwayThroughAnAnswer)
{
    DoubleSettings settings;
    // dropInAnswer 2 breaks the connection during the second answer, so the first one arrives
    // whole.
    settings.dropInAnswer = 2;
    DoubleSession session(settings);
    EXPECT_EQ(session.line("? 1"), "? 1\r\n 1\r\n> ");
    EXPECT_FALSE(session.console().dropped());
    // " 123456" is cut after three of its seven characters.
    EXPECT_EQ(session.line("? 123456"), "? 123456\r\n 12");
    EXPECT_TRUE(session.console().dropped());
}

TEST(ConsoleFaults, DropRightAfterAnEchoWithNoAnswer)
{
    DoubleSettings settings;
    settings.dropInAnswer = 1;
    DoubleSession session(settings);
    // SETPIN prints nothing, so a drop in the first answer falls just after the echo, before the
    // prompt.
    EXPECT_EQ(session.line("setpin gp0,gp1,i2c"), "setpin gp0,gp1,i2c\r\n");
    EXPECT_TRUE(session.console().dropped());
}

TEST(ConsoleFaults, RunningProgramOnlyCtrlCStops)
{
    DoubleSettings settings;
    settings.programRunning = true;
    settings.programLineInterval = 100ms;
    DoubleSession session(settings);
    // With a line every 100 ms, the program has printed two lines by 250 ms; the third comes at
    // 300 ms, inside the next 100 ms wait.
    EXPECT_EQ(session.wait(250ms), " 1\r\n 2\r\n");
    // Typed lines are neither echoed nor run, and a Ctrl-C throws them away.
    EXPECT_EQ(session.send("? 7\r"), "");
    EXPECT_EQ(session.wait(100ms), " 3\r\n");
    EXPECT_EQ(session.send("\x03"), "> ");
    EXPECT_EQ(session.wait(1s), "");
    EXPECT_EQ(session.line("? 8"), "? 8\r\n 8\r\n> ");
}

TEST(ConsoleFaults, BusAlreadyOpen)
{
    DoubleSettings settings;
    settings.busOpen = true;
    DoubleSession session(settings);
    // With busOpen the channel on GP0 and GP1 is already open: CHECK works without SETPIN, while
    // SETPIN on those pins and a second OPEN are refused.
    EXPECT_EQ(session.line("i2c check &h40:? mm.i2c"), "i2c check &h40:? mm.i2c\r\n 0\r\n> ");
    EXPECT_EQ(session.line("setpin gp0,gp1,i2c"), "setpin gp0,gp1,i2c\r\nError : Pin 1/GP0 is in use\r\n> ");
    EXPECT_EQ(session.line("i2c open 100,1000"), "i2c open 100,1000\r\nError : I2C already OPEN\r\n> ");
}

TEST(ConsoleFaults, SystemI2cSetBeforehand)
{
    DoubleSettings settings;
    settings.systemI2c = consoledouble::SystemI2c{*consoledouble::pinFromGp(0), *consoledouble::pinFromGp(1), false};
    DoubleSession session(settings);
    // The system I2C channel on GP0 and GP1 is usable without SETPIN or OPEN, and cannot be
    // opened, closed or configured again from the prompt.
    EXPECT_EQ(session.line("i2c write &h40,0,1,0:? mm.i2c"), "i2c write &h40,0,1,0:? mm.i2c\r\n 0\r\n> ");
    EXPECT_EQ(session.line("i2c open 100,1000"), "i2c open 100,1000\r\nError : I2C already OPEN\r\n> ");
    EXPECT_EQ(session.line("i2c close"), "i2c close\r\nError : Allocated to System I2C\r\n> ");
    EXPECT_EQ(session.line("option system i2c gp4,gp5"),
              "option system i2c gp4,gp5\r\nError : I2C already configured\r\n> ");
}

TEST(ConsoleFaults, OptionSystemI2cRestartsThePico)
{
    DoubleSession session;
    session.line("x=5");
    // The echo comes back before the restart; a line typed meanwhile is lost, and the start-up
    // text arrives a full second after the command.
    EXPECT_EQ(session.send("option system i2c gp0,gp1\r"), "option system i2c gp0,gp1\r\n");
    // Nothing listens while the Pico starts again.
    EXPECT_EQ(session.send("? 1\r"), "");
    EXPECT_EQ(session.wait(999ms), "");
    const std::string restart = session.wait(1ms);
    EXPECT_EQ(restart.substr(restart.size() - 6), "\r\n\r\n> ");
    EXPECT_NE(restart.find("WebMite MMBasic"), std::string::npos);
    EXPECT_EQ(session.console().restarts(), 1);
    // Variables are gone; the system channel is open without SETPIN.
    EXPECT_EQ(session.line("? x"), "? x\r\n 0\r\n> ");
    EXPECT_EQ(session.line("i2c check &h40:? mm.i2c"), "i2c check &h40:? mm.i2c\r\n 0\r\n> ");
}

TEST(ConsoleFaults, RandomLinesAlwaysGetAPrompt)
{
    // Lines of random pieces of the subset, and random bytes: each gets its answer and a new
    // prompt, and the console still answers correctly afterwards.
    const char *const pieces[] = {"? ", "print ", "dim ", "a%(", "b(", "s$", "x", "=", ",", ";", ":", "(", ")", "1",
                                  "-7", "2.5e3", "&hff", "&b", "/", "\\", " mod ", "^", "<<", "mm.i2c", "hex$(",
                                  "\"t", "'", "setpin ", "gp0", "gp1", "gp2", "i2c ", "i2c2 ", "open ", "close",
                                  "write ", "read ", "check ", "100", "&h40", "0", "3", "option system i2c ",
                                  " as integer", "70000", "99999999999999999999", "\x1b[", "\b", "\t", "\x7f"};
    DoubleSession session;
    consoledouble::SeededRandom random(7);
    for (int i = 0; i < 600; ++i) {
        std::string line;
        // Between 1 and 12 pieces per line, drawn from a generator seeded with 7, so every run
        // types the same 600 lines.
        const std::uint64_t count = 1 + random.next() % 12;
        for (std::uint64_t j = 0; j < count; ++j)
            line += pieces[random.next() % std::size(pieces)];
        if (line.find("option system") != std::string::npos)
            continue; // a restart answers with the start-up text instead
        const std::string answer = session.line(line);
        // The size is asserted first, so substr below never starts past the end of a short answer.
        ASSERT_GE(answer.size(), 2u) << "line=" << line;
        EXPECT_EQ(answer.substr(answer.size() - 2), "> ") << "line=" << line;
    }
    std::string noise;
    for (int i = 0; i < 4000; ++i)
        noise += static_cast<char>(random.byte());
    // 4000 random bytes may leave a half-typed line, an escape sequence or a transfer still
    // running; ten seconds give them time to finish, and Ctrl-C then clears whatever is left, so
    // the final line starts at a clean prompt.
    session.send(noise);
    session.wait(std::chrono::seconds(10));
    session.send("\x03");
    EXPECT_EQ(session.line("? 6*7"), "? 6*7\r\n 42\r\n> ");
}

} // namespace
