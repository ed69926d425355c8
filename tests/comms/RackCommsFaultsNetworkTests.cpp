#include "comms/RackComms.h"
#include "helpers/SimUnitProcess.h"
#include "helpers/WaitFor.h"

#include <gtest/gtest.h>

// Eight rack control threads against eight simulated units, each unit faulty in its own way:
// what the link lamps and indicators show meanwhile, that every rack links again once its unit
// is back, and that quitting never waits for a unit.

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;

    constexpr int numRacks = 8;
    constexpr auto startDelay = 3000ms;

    std::string unitAddress (int rack)      { return "127.0.0." + std::to_string (2 + rack); }

    enum class Lamp
    {
        staysLit,       // the unit is alive, however it behaves: its link is kept
        goesDark,       // the link is lost and stays down until the unit is back
        relinks         // the link is lost, and the next connection works again
    };

    struct Fault
    {
        const char* name;
        std::vector<std::string> on, off;   // unit commands, without the address
        Lamp lamp;
    };

    // One fault per rack, rack r in row r.
    const Fault faults[numRacks] =
    {
        { "drops its links and hangs up on new ones", { "hangup on", "drop" },  { "hangup off" }, Lamp::goesDark },
        { "drops its links and refuses new ones",     { "refuse on", "drop" },  { "refuse off" }, Lamp::goesDark },
        { "goes silent",                              { "silent on" },          { "silent off" }, Lamp::staysLit },
        { "stops reading",                            { "stall on" },           { "stall off" },  Lamp::staysLit },
        { "vanishes without closing",                 { "vanish on" },          { "vanish off" }, Lamp::goesDark },
        { "sends a wrong magic",                      { "raw 390b000003000000000000" }, {},       Lamp::relinks },
        { "declares a huge length",                   { "raw 380b0000f0ffff7f" },       {},       Lamp::relinks },
        { "stops half-way in a frame",                { "half 0003000011111111111111111111" }, {}, Lamp::relinks },
    };

    /** Eight rack slots with a unit each and their threads, which start at once. */
    struct EightRacks
    {
        EightRacks()
        {
            for (int r = 0; r < numRacks; ++r)
            {
                const auto slot = (std::size_t) r;
                data.racks[slot].ipText = unitAddress (r);
                data.unitOfRack[slot] = r;
                data.rackOfUnit[slot] = r;
                data.addressChanged[slot] = 1;
                threads[slot] = std::make_unique<RackComms> (&data, r);
            }
        }

        static std::vector<std::string> unitOptions()
        {
            std::vector<std::string> options;

            for (int r = 0; r < numRacks; ++r)
                options.push_back ("ip=" + unitAddress (r));

            return options;
        }

        bool linked (int rack) const    { return data.racks[(std::size_t) rack].values[ParamRow::adat] == 1; }

        bool allLinked() const
        {
            for (int r = 0; r < numRacks; ++r)
                if (! linked (r))
                    return false;

            return true;
        }

        bool indicatorsAre (int rack, int value) const
        {
            for (auto& indicator : data.indicators[(std::size_t) rack])
                if (indicator != value)
                    return false;

            return true;
        }

        /** Every unit reports all its indicators lit, and each rack has stored the report. */
        bool lightIndicators()
        {
            for (int r = 0; r < numRacks; ++r)
            {
                units.command ("indicators " + unitAddress (r) + " 0xff 0");
                data.pollPending[(std::size_t) r] = 1;
            }

            return waitFor ([this]
            {
                for (int r = 0; r < numRacks; ++r)
                    if (! indicatorsAre (r, 1))
                        return false;

                return true;
            }, 2s);
        }

        void command (int rack, const std::vector<std::string>& commands)
        {
            for (auto& c : commands)
            {
                const auto verb = c.substr (0, c.find (' '));
                units.command (verb + " " + unitAddress (rack) + c.substr (verb.size()));
            }
        }

        SimUnitProcess units { unitOptions() };
        RackData data;
        std::array<std::unique_ptr<RackComms>, numRacks> threads;
    };
}

TEST (RackCommsFaults, EachFaultShowsOnTheLampsWithinItsBoundAndEveryRackRelinksWhenItsUnitIsBack)
{
    EightRacks racks;
    ASSERT_TRUE (waitFor ([&] { return racks.allLinked(); }, startDelay + 2s));
    ASSERT_TRUE (racks.lightIndicators());

    const auto opensBefore = racks.units.log().size();

    for (int r = 0; r < numRacks; ++r)
        racks.command (r, faults[r].on);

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
        SCOPED_TRACE (std::string ("the unit ") + faults[r].name);
        const auto lamp = faults[r].lamp;
        EXPECT_EQ (wentDark[(std::size_t) r], lamp != Lamp::staysLit);

        if (lamp == Lamp::goesDark)
        {
            EXPECT_FALSE (racks.linked (r)) << "stays dark while the fault lasts";
            EXPECT_TRUE (racks.indicatorsAre (r, 0));
        }
    }

    // Every unit back to normal: every rack links again, with a new connection where it had
    // lost its link, and reports arrive again.
    for (int r = 0; r < numRacks; ++r)
        racks.command (r, faults[r].off);

    EXPECT_TRUE (waitFor ([&] { return racks.allLinked(); }, 8s));
    EXPECT_TRUE (racks.lightIndicators());

    const auto log = racks.units.log();

    for (int r = 0; r < numRacks; ++r)
    {
        const auto newOpens = std::count_if (log.begin() + (long) opensBefore, log.end(),
                                             [&] (auto& line) { return line.kind == "open" && line.address == unitAddress (r); });
        EXPECT_EQ (newOpens > 0, faults[r].lamp != Lamp::staysLit) << faults[r].name;
    }

    // The half frame carried channel 3's values: none of them was applied.
    for (int row = 0; row < numChannelRows; ++row)
        EXPECT_EQ (racks.data.racks[7].values[(std::size_t) row], 0) << "row " << row;
}

TEST (RackCommsFaults, QuitTakesUnderHalfASecondWhateverTheUnitsDo)
{
    // Four units have vanished before the racks start: their threads are inside a connect
    // that will never be answered when the quit comes.
    auto racks = std::make_unique<EightRacks>();

    for (int r = 4; r < numRacks; ++r)
        racks->command (r, { "vanish on" });

    ASSERT_TRUE (waitFor ([&] { return racks->linked (0) && racks->linked (1) && racks->linked (2) && racks->linked (3); },
                          startDelay + 2s));

    for (int r = 0; r < 4; ++r)
        racks->command (r, faults[r].on);

    std::this_thread::sleep_for (300ms);

    // The main screen deletes the eight rack threads one after another.
    const auto quit = Clock::now();

    for (auto& thread : racks->threads)
        thread.reset();

    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - quit).count(), 500);
}
