#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "calc/calibration.h"
#include "calc/ina226/readingmodel.h"
#include "calc/memoryfields.h"
#include "calc/shuntcurrent.h"
#include "tests/support/testtext.h"

namespace {

// Two users at once (two threads of one program, two pages on one core): each with its own
// separators, neither may see the other's. With the separator in shared state the two runs
// below read each other's texts wrongly within a few rounds.
struct SeparatorCase {
    calc::TFormatSettings settings;
    std::u16string shunt;    // the calibration panel's Edit2
    std::u16string maxAmps;  // its Edit1
    std::u16string millivolts, ohms; // the shunt current panel's Edit9 and Edit10
    std::u16string amps;     // its Edit11
    std::u16string busRead;  // the reading model's bus voltage read for 12.3456 V
};

const SeparatorCase kFullStop{{u'.', u','}, u"0.0015", u"54.613", u"50", u"0.003", u"16.6666666666667 amps",
                              u"12.345 V"};
const SeparatorCase kComma{{u',', u'.'}, u"0,0015", u"54,613", u"50", u"0,003", u"16,6666666666667 amps",
                           u"12,345 V"};

// Runs the case `rounds` times; gives the first text that came out wrong, or nothing.
std::string runRounds(const SeparatorCase &c, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        calc::ModuleVariables vars;
        calc::MemoryFields calibration(c.settings);
        calibration.set("Edit2", c.shunt);
        calc::ColorButton4Click(calibration, vars);
        if (calibration.current("Edit1") != c.maxAmps)
            return "Edit1=" + readable(calibration.current("Edit1"));

        calc::MemoryFields current(c.settings);
        current.set("Edit9", c.millivolts).set("Edit10", c.ohms);
        calc::Button3Click(current, vars);
        if (current.current("Edit11") != c.amps)
            return "Edit11=" + readable(current.current("Edit11"));

        calc::ReadingRequest reading{u"1", c.settings.DecimalSeparator == u',' ? u"12,3456" : u"12.3456", {}, {},
                                     c.settings};
        const std::u16string bus = calc::modelReading(reading).text("bus-voltage");
        if (bus != c.busRead)
            return "bus-voltage=" + readable(bus);
    }
    return {};
}

TEST(SideBySide, TwoSeparatorsAtOnceEachKeepTheirOwn)
{
    constexpr int kRounds = 2000;
    std::vector<std::string> failures(2);
    std::atomic<int> ready = 0;
    const auto run = [&](int index, const SeparatorCase &c) {
        // Both start together, so their rounds overlap.
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        failures[static_cast<std::size_t>(index)] = runRounds(c, kRounds);
    };
    std::thread fullStop(run, 0, std::cref(kFullStop));
    std::thread comma(run, 1, std::cref(kComma));
    fullStop.join();
    comma.join();
    EXPECT_EQ(failures[0], "") << "full stop";
    EXPECT_EQ(failures[1], "") << "comma";
}

} // namespace
