#include "helpers/FaultyRacks.h"
#include "helpers/WaitFor.h"

#include <gtest/gtest.h>

// Eight rack control threads against eight simulated units, each unit faulty in its own way:
// what the link lamps and indicators show meanwhile, that every rack links again once its unit
// is back, and that quitting never waits for a unit.

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr int numRacks = FaultyRacks::numRacks;
    constexpr auto startDelay = 3000ms;

    enum class Lamp
    {
        staysLit,       // the unit is alive, however it behaves: its link is kept
        goesDark,       // the link is lost and stays down until the unit is back
        relinks         // the link is lost, and the next connection works again
    };

    // What the lamp of rack r shows while its unit has the fault of row r of FaultyRacks::faults:
    // hangs up, refuses, silent, stops reading, vanishes, wrong magic, huge length, half frame.
    constexpr Lamp lamps[numRacks] = { Lamp::goesDark, Lamp::goesDark, Lamp::staysLit, Lamp::staysLit,
                                       Lamp::goesDark, Lamp::relinks, Lamp::relinks, Lamp::relinks };

    /** Every unit reports all its indicators lit, and each rack has stored the report. */
    bool lightIndicators (FaultyRacks& racks)
    {
        for (int r = 0; r < numRacks; ++r)
        {
            racks.units.command ("indicators " + FaultyRacks::unitAddress (r) + " 0xff 0");
            racks.data.pollPending[(std::size_t) r] = 1;
        }

        return waitFor ([&]
        {
            for (int r = 0; r < numRacks; ++r)
                if (! racks.indicatorsAre (r, 1))
                    return false;

            return true;
        }, 2s);
    }
}

TEST (RackCommsFaults, EachFaultShowsOnTheLampsWithinItsBoundAndEveryRackRelinksWhenItsUnitIsBack)
{
    FaultyRacks racks;
    ASSERT_TRUE (waitFor ([&] { return racks.allLinked(); }, startDelay + 2s));
    ASSERT_TRUE (lightIndicators (racks));

    const auto linesBefore = racks.units.log().size();

    for (int r = 0; r < numRacks; ++r)
        racks.startFault (r);

    // The bound of a lost link: a unit that has vanished is found within 5 s, a stalled frame
    // within its 3 s; one pass later the lamps are dark. Watch each lamp for that long.
    std::array<bool, numRacks> wentDark {};
    const auto watchUntil = Clock::now() + 5s;

    while (Clock::now() < watchUntil)
    {
        for (int r = 0; r < numRacks; ++r)
            if (! racks.linked (r))
                wentDark[(std::size_t) r] = true;

        std::this_thread::sleep_for (2ms);
    }

    for (int r = 0; r < numRacks; ++r)
    {
        SCOPED_TRACE (std::string ("the unit ") + FaultyRacks::faults[(std::size_t) r].name);
        EXPECT_EQ (wentDark[(std::size_t) r], lamps[r] != Lamp::staysLit);

        if (lamps[r] == Lamp::goesDark)
        {
            EXPECT_FALSE (racks.linked (r)) << "stays dark while the fault lasts";
            EXPECT_TRUE (racks.indicatorsAre (r, 0));
        }
    }

    // Every unit back to normal: every rack links again, with a new connection where it had
    // lost its link, and reports arrive again.
    for (int r = 0; r < numRacks; ++r)
        racks.endFault (r);

    EXPECT_TRUE (waitFor ([&] { return racks.allLinked(); }, 8s));
    EXPECT_TRUE (lightIndicators (racks));

    const auto log = racks.units.log();

    for (int r = 0; r < numRacks; ++r)
    {
        const auto newOpens = std::count_if (log.begin() + (long) linesBefore, log.end(), [&] (auto& line)
                                             { return line.kind == "open" && line.address == FaultyRacks::unitAddress (r); });
        EXPECT_EQ (newOpens > 0, lamps[r] != Lamp::staysLit) << FaultyRacks::faults[(std::size_t) r].name;
    }

    // The half frame carried channel 3's values: none of them was applied.
    for (int row = 0; row < numChannelRows; ++row)
        EXPECT_EQ (racks.data.racks[7].values[(std::size_t) row], 0) << "row " << row;
}

TEST (RackCommsFaults, QuitTakesUnderHalfASecondWhateverTheUnitsDo)
{
    // Four units have vanished before the racks start: their threads are inside a connect
    // that will never be answered when the quit comes; the other four misbehave otherwise.
    FaultyRacks racks;

    for (int r = 4; r < numRacks; ++r)
        racks.command (r, { "vanish on" });

    ASSERT_TRUE (waitFor ([&] { return racks.linked (0) && racks.linked (1) && racks.linked (2) && racks.linked (3); },
                          startDelay + 2s));

    for (int r = 0; r < 4; ++r)
        racks.startFault (r);

    std::this_thread::sleep_for (300ms);

    // The main screen deletes the eight rack threads one after another.
    const auto quit = Clock::now();

    for (auto& thread : racks.threads)
        thread.reset();

    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - quit).count(), 500);
}
