#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/plannedlines.h"
#include "console/session.h"
#include "tests/console/fakepico.h"
#include "tests/console/link.h"

namespace {

// What a dry run prints must be what a session types when all goes well: the Pico's program
// opened the bus, the chip is an INA226, and every line is typed once.
struct GoodRun {
    GoodRun()
    {
        pico.pinsSet[1] = pico.open[1] = pico.pinsSet[2] = pico.open[2] = true;
        pico.chipAddresses = {0x40, 0x45};
    }
    FakePico pico;
    console::Session session;
    Link link{session, pico};
};

TEST(PlannedLines, AreWhatASessionTypesWhenAllGoesWell)
{
    const console::Session::Options options;
    for (const std::u16string statement : {u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00",
                                           u"I2C2 WRITE &H45,&H00,&H03,&H00,&HC1,&H27",
                                           u"i2c write 64,0,3,6,&H40,0"}) {
        GoodRun run;
        run.session.write(statement, std::nullopt, false, 0);
        run.link.run();
        ASSERT_TRUE(run.session.takeResults().front().ok());
        EXPECT_EQ(run.pico.lines, console::plannedWriteLines(statement, options.longestCommand))
            << std::string(statement.begin(), statement.end());
    }

    GoodRun run;
    const console::Target target{1, 0x40, std::nullopt};
    run.session.read(target, console::allRegisters(), 0);
    run.link.run();
    ASSERT_TRUE(run.session.takeResults().front().ok());
    EXPECT_EQ(run.pico.lines, console::plannedReadLines(target, console::allRegisters(), options.longestCommand));
}

} // namespace
