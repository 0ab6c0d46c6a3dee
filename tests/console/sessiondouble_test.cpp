// The session against the project's console double (tests/support/consoledouble), which plays
// the WebMite's line editor, interpreter, I2C channels and INA226 on its own clock, with the
// faults of a real line: the same requests, end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "console/session.h"
#include "tests/support/consoledouble/consoledouble.h"
#include "tests/support/testtext.h"

using namespace console;
using consoledouble::DoubleSettings;
using consoledouble::Micros;

namespace {

constexpr std::u16string_view kCalibrationWrite = u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00";
const Target kWithPins{1, 0x40, I2CPins{0, 1}};

// Carries bytes both ways at once, and time to whichever of the two waits first; a broken
// connection reaches the session as the transport would report it.
class DoubleBench {
public:
    explicit DoubleBench(const DoubleSettings &settings = {}) : m_double(settings, m_now) {}

    Millis now() const { return static_cast<Millis>(m_now.count() / 1000); }

    std::vector<Result> run()
    {
        for (int step = 0; step < 100000; ++step) {
            const std::string out = session.takeOutgoing();
            if (!out.empty())
                m_double.receive(out, m_now);
            const std::string in = m_double.poll(m_now);
            const std::size_t piece = bytesAtATime == 0 ? in.size() : bytesAtATime;
            for (std::size_t at = 0; at < in.size(); at += piece)
                session.received(std::string_view(in).substr(at, piece), now());
            if (m_double.dropped() && !m_lost) {
                m_lost = true;
                session.connectionLost(now());
            }
            if (!out.empty() || !in.empty())
                continue;
            if (!session.busy())
                break;
            std::optional<Micros> next;
            if (const std::optional<Millis> deadline = session.deadline())
                next = Micros(*deadline * 1000);
            if (const std::optional<Micros> wakeup = m_double.nextWakeup())
                next = next ? std::min(*next, *wakeup) : *wakeup;
            if (!next)
                break;
            m_now = std::max(m_now + Micros(1), *next);
            session.tick(now());
        }
        return session.takeResults();
    }

    Result only()
    {
        const std::vector<Result> results = run();
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? Result{} : results.front();
    }

    std::uint16_t chipRegister(std::uint8_t pointer) { return m_double.ports().chip().peek(pointer, m_now); }

    Session session;
    // What the double sends reaches the session in reads of this many bytes (0: as it came),
    // as a serial line may hand them over.
    std::size_t bytesAtATime = 0;

private:
    Micros m_now{std::chrono::seconds(1)};
    consoledouble::ConsoleDouble m_double;
    bool m_lost = false;
};

std::string text(const Result &result) { return readable(result.message); }

} // namespace

TEST(SessionWithDouble, IdentifiesReadsAndWritesThroughTheConsole)
{
    DoubleBench bench;
    bench.session.identify(kWithPins, bench.now());
    const Result identified = bench.only();
    ASSERT_TRUE(identified.ok()) << text(identified);
    EXPECT_EQ(identified.registers, (std::vector<RegisterValue>{{0xFE, 0x5449}, {0xFF, 0x2260}}));
    EXPECT_EQ(identified.notes.size(), 1u); // the bus opened for it, and closed again

    bench.session.read(kWithPins, allRegisters(), bench.now());
    const Result all = bench.only();
    ASSERT_TRUE(all.ok()) << text(all);
    ASSERT_EQ(all.registers.size(), 10u);
    EXPECT_EQ(all.registers[0], (RegisterValue{0x00, 0x4127}));

    bench.session.write(kCalibrationWrite, I2CPins{0, 1}, false, bench.now());
    const Result written = bench.only();
    ASSERT_TRUE(written.ok()) << text(written);
    EXPECT_EQ(written.readBack, (std::vector<ReadBack>{{0x05, 0x0800, 0x7FFF, 0x0800}}));
    EXPECT_EQ(bench.chipRegister(0x05), 0x0800);
}

// The editor writes " \b" at each 80-column row's end of a long line's echo; a read that ends
// between the two is an echo still on its way, not one gone astray.
TEST(SessionWithDouble, TakesTheEchoAByteAtATime)
{
    DoubleBench bench;
    bench.bytesAtATime = 1;
    bench.session.read(kWithPins, allRegisters(), bench.now());
    const Result all = bench.only();
    ASSERT_TRUE(all.ok()) << text(all);
    EXPECT_EQ(all.registers.size(), 10u);

    bench.session.write(kCalibrationWrite, I2CPins{0, 1}, false, bench.now());
    const Result written = bench.only();
    ASSERT_TRUE(written.ok()) << text(written);
    EXPECT_EQ(bench.chipRegister(0x05), 0x0800);
}

TEST(SessionWithDouble, NamesEachFaultOfTheBusAndTheChip)
{
    struct Case {
        const char *name;
        void (*setUp)(DoubleSettings &);
        Failure failure;
    };
    const Case cases[] = {
        {"no chip", [](DoubleSettings &s) { s.bus.chipPresent = false; }, Failure::NoChip},
        {"bus held low", [](DoubleSettings &s) { s.bus.busStuck = true; }, Failure::BusTimeout},
        {"another chip", [](DoubleSettings &s) { s.bus.chip.dieId = 0x2271; }, Failure::WrongChip},
        {"chip at another address", [](DoubleSettings &s) { s.bus.chip.address = 0x45; }, Failure::NoChip},
        {"a running program", [](DoubleSettings &s) { s.programRunning = true; }, Failure::ProgramRunning},
        {"the connection breaks in the answer", [](DoubleSettings &s) { s.dropInAnswer = 3; },
         Failure::ConnectionLost},
    };
    for (const Case &c : cases) {
        DoubleSettings settings;
        c.setUp(settings);
        DoubleBench bench(settings);
        const std::uint16_t before = bench.chipRegister(0x05);
        bench.session.write(kCalibrationWrite, I2CPins{0, 1}, false, bench.now());
        const Result result = bench.only();
        EXPECT_EQ(result.failure, c.failure) << c.name << ": " << text(result);
        EXPECT_EQ(bench.chipRegister(0x05), before) << c.name;
    }
}

TEST(SessionWithDouble, UsesABusOpenedBeforeAsItIs)
{
    DoubleSettings settings;
    settings.busOpen = true;
    DoubleBench bench(settings);
    bench.session.identify({}, bench.now());
    const Result result = bench.only();
    EXPECT_TRUE(result.ok()) << text(result);
    EXPECT_TRUE(result.notes.empty());
}

TEST(SessionWithDouble, StopsARunningProgramOnlyOnInterrupt)
{
    DoubleSettings settings;
    settings.programRunning = true;
    DoubleBench bench(settings);
    bench.session.interrupt(bench.now());
    const Result stopped = bench.only();
    EXPECT_TRUE(stopped.ok()) << text(stopped);
    bench.session.identify(kWithPins, bench.now());
    const Result identified = bench.only();
    EXPECT_TRUE(identified.ok()) << text(identified);
}

// Bytes lost or added on the line spoil most answers: such a request fails and says why; one
// that succeeds holds what the chip holds (in the registers that do not change by the
// microsecond), and no request reads a register into a write.
TEST(SessionWithDouble, NeverTakesAGarbledAnswerForAGoodOne)
{
    int succeeded = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        DoubleSettings settings;
        settings.link.seed = seed;
        settings.link.garbageAtStart = 5;
        settings.link.garbageRate = 0.001;
        settings.link.loseOutput = 0.001;
        DoubleBench bench(settings);
        bench.session.read(kWithPins, allRegisters(), bench.now());
        const Result result = bench.only();
        if (result.ok()) {
            ++succeeded;
            ASSERT_EQ(result.registers.size(), 10u) << "seed " << seed;
            for (const RegisterValue &reg : result.registers) {
                if (reg.pointer == 0x00 || reg.pointer == 0x05 || reg.pointer >= 0x07) {
                    EXPECT_EQ(reg.value, bench.chipRegister(reg.pointer))
                        << "seed " << seed << " pointer " << int(reg.pointer);
                }
            }
        } else {
            EXPECT_FALSE(result.message.empty()) << "seed " << seed;
        }
        EXPECT_EQ(bench.chipRegister(0x05), 0) << "seed " << seed;
    }
    EXPECT_GT(succeeded, 0); // some answers came through whole, so the check above was made
}
