#include "app/MainScreen.h"
#include "comms/RackComms.h"
#include "helpers/SimUnitProcess.h"
#include "helpers/WaitFor.h"

#include <gtest/gtest.h>

// The rack control threads against simulated units over TCP. Every thread waits 3 s before its
// first pass, so each test is one scenario that follows a link through several steps.

namespace
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;
    using LogLines = std::vector<SimUnitProcess::LogLine>;

    std::string unitAddress (int rack)      { return "127.0.0." + std::to_string (2 + rack); }
    std::string unitOption (int rack)       { return "ip=" + unitAddress (rack); }

    constexpr auto startDelay = 3000ms;
    constexpr auto linkTimeout = startDelay + 3000ms;

    /** What the unit list refresh does when it gives a slot a unit. */
    void assign (RackData& data, int rack)
    {
        data.racks[(std::size_t) rack].ipText = unitAddress (rack);
        data.unitOfRack[(std::size_t) rack] = rack;
        data.rackOfUnit[(std::size_t) rack] = rack;
        data.addressChanged[(std::size_t) rack] = 1;
    }

    std::uint8_t code (const SimUnitProcess::LogLine& frame)
    {
        const auto payload = frame.payload();
        return payload.size() == 20 ? payload[0] : 0;
    }

    std::size_t countOf (const LogLines& lines, const std::string& kind)
    {
        return (std::size_t) std::count_if (lines.begin(), lines.end(), [&] (auto& l) { return l.kind == kind; });
    }

    long long millisBetween (Clock::time_point a, Clock::time_point b)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (b - a).count();
    }

    Bytes helloFrame()
    {
        Bytes bytes { 0x38, 0x0B, 0, 0, 0x28, 0, 0, 0, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0xF2, 0x3F };
        bytes.resize (48, 0);
        return bytes;
    }

    /** The frames of one connection, in order. */
    LogLines framesOf (const LogLines& frames, int connection)
    {
        LogLines result;

        for (auto& f : frames)
            if (f.connection == connection)
                result.push_back (f);

        return result;
    }

    bool linked (RackData& data, int rack)
    {
        return data.racks[(std::size_t) rack].values[ParamRow::adat] == 1;
    }
}

TEST (RackComms, NoLinkDuringTheStartDelayAndAQuitThenEndsEachThreadAtOnce)
{
    SimUnitProcess units ({ unitOption (0), unitOption (1), unitOption (2), unitOption (3),
                            unitOption (4), unitOption (5), unitOption (6), unitOption (7) });
    RackData data;
    std::array<std::unique_ptr<RackComms>, 8> threads;

    for (int r = 0; r < 8; ++r)
    {
        assign (data, r);
        threads[(std::size_t) r] = std::make_unique<RackComms> (&data, r);
    }

    std::this_thread::sleep_for (2500ms);

    for (auto& thread : threads)
    {
        const auto before = Clock::now();
        thread.reset();
        EXPECT_LT (millisBetween (before, Clock::now()), 100) << "a thread in its start delay stops at once";
    }

    std::this_thread::sleep_for (1000ms);
    EXPECT_TRUE (units.log().empty()) << "no slot opened a link";

    // The main screen builds its eight threads and takes them down in the same way; its
    // start-up scan, still running, holds it until the probes have run out their waits (2.5 s).
    const auto before = Clock::now();
    std::make_unique<MainScreen>().reset();
    EXPECT_LT (millisBetween (before, Clock::now()), 3500);
}

TEST (RackComms, LinkStartsAfterTheDelayThenMessagesGoOutOnePerPassInPriorityOrder)
{
    const int rack = 2;
    SimUnitProcess unit ({ unitOption (rack) });
    RackData data;
    auto& v = data.racks[rack].values;
    auto& dirty = data.dirty[rack];
    v[ParamRow::micGain + 1] = 11;
    v[ParamRow::micGain + 5] = 15;
    v[ParamRow::comms] = 1;
    assign (data, rack);
    data.pollPending[rack] = 1;
    dirty[5] = 1;
    dirty[1] = 1;
    dirty[8] = 1;

    const auto start = Clock::now();
    RackComms comms (&data, rack);
    ASSERT_TRUE (unit.waitForFrames (6, linkTimeout));

    const auto frames = unit.frames();
    EXPECT_EQ (frames[0].bytes, helloFrame());
    EXPECT_GE (millisBetween (start, frames[0].time), 2990) << "no link before the 3 s start delay";
    EXPECT_LT (millisBetween (start, frames[0].time), 3500);

    // Link start, then the poll in the same pass; then channel 1, channel 5 and the unit item,
    // each on its own pass.
    const std::uint8_t codes[] = { 100, 101, 99, 99, 99 };
    const int items[] = { 0, 0, 1, 5, 8 };

    for (std::size_t i = 1; i < 6; ++i)
    {
        EXPECT_EQ (code (frames[i]), codes[i - 1]) << "frame " << i;
        EXPECT_EQ (frames[i].payload()[1], items[i - 1]) << "frame " << i;
    }

    EXPECT_GE (millisBetween (frames[0].time, frames[1].time), 50) << "link start on the pass after the connect";
    EXPECT_LT (millisBetween (frames[1].time, frames[2].time), 30) << "one more message in the link start's pass";

    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_GE (millisBetween (frames[i - 1].time, frames[i].time), 50) << "one message per pass, frame " << i;

    EXPECT_EQ (frames[3].payload()[11], 11);
    EXPECT_EQ (frames[4].payload()[11], 15);
    EXPECT_EQ (frames[5].payload()[3], 1);
    EXPECT_EQ (v[ParamRow::adat], 1);
    EXPECT_EQ (data.linkStarted[rack], 1);

    // The top bar's resend request sends the unit item again, and a poll with a dirty channel
    // raised at the same time goes out first.
    data.unitResend[rack] = 1;
    ASSERT_TRUE (unit.waitForFrames (7, 2s));
    EXPECT_EQ (code (unit.frames()[6]), 99);
    EXPECT_EQ (unit.frames()[6].payload()[1], 8);
    EXPECT_EQ (data.unitResend[rack], 0);

    v[ParamRow::micGain + 0] = 7;
    dirty[0] = 1;
    data.pollPending[rack] = 1;
    ASSERT_TRUE (unit.waitForFrames (9, 2s));
    EXPECT_EQ (code (unit.frames()[7]), 101);
    EXPECT_EQ (code (unit.frames()[8]), 99);
    EXPECT_EQ (unit.frames()[8].payload()[11], 7);
    EXPECT_EQ (unit.frames().size(), 9u);
}

TEST (RackComms, UnitCommandGoesOnlyToTheSelectedRackAndWaitsWhileNoneIsSelected)
{
    SimUnitProcess units ({ unitOption (0), unitOption (4) });
    RackData data;
    assign (data, 0);
    assign (data, 4);
    data.unitCommand = 1;
    RackComms rack0 (&data, 0);
    RackComms rack4 (&data, 4);
    ASSERT_TRUE (waitFor ([&] { return linked (data, 0) && linked (data, 4); }, linkTimeout));

    const auto commandsAt = [&] (int rack)
    {
        LogLines commands;

        for (auto& f : units.frames (unitAddress (rack)))
            if (code (f) == 102)
                commands.push_back (f);

        return commands;
    };

    std::this_thread::sleep_for (300ms);
    EXPECT_TRUE (commandsAt (0).empty());
    EXPECT_TRUE (commandsAt (4).empty());
    EXPECT_EQ (data.unitCommand, 1) << "pending while no rack is selected";

    data.selectedRack = 4;
    ASSERT_TRUE (waitFor ([&] { return commandsAt (4).size() == 1; }, 1s));
    EXPECT_EQ (commandsAt (4)[0].payload()[1], 1);
    EXPECT_EQ (data.unitCommand, 0);

    data.selectedRack = 0;
    data.unitCommand = 2;
    ASSERT_TRUE (waitFor ([&] { return commandsAt (0).size() == 1; }, 1s));
    EXPECT_EQ (commandsAt (0)[0].payload()[1], 2);
    std::this_thread::sleep_for (200ms);
    EXPECT_EQ (commandsAt (4).size(), 1u);
}

TEST (RackComms, DroppedLinkClearsTheLampsAndReconnectsAtOnceThenEveryTwoSeconds)
{
    const int rack = 1;
    SimUnitProcess unit ({ unitOption (rack) });
    const auto address = unitAddress (rack);
    RackData data;
    assign (data, rack);
    RackComms comms (&data, rack);
    ASSERT_TRUE (waitFor ([&] { return linked (data, rack); }, linkTimeout));

    unit.command ("indicators " + address + " 0xff 0x01");
    data.pollPending[rack] = 1;
    ASSERT_TRUE (waitFor ([&] { return data.indicators[rack][7] == 2; }, 1s));

    unit.command ("hangup " + address + " on");
    const auto dropped = Clock::now();
    unit.command ("drop " + address);

    EXPECT_TRUE (waitFor ([&] { return ! linked (data, rack); }, 300ms)) << "row 88 within a pass";

    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (data.indicators[rack][(std::size_t) c], 0);

    // Attempts: at once, then every 2 s plus the connect time.
    const auto opensAfterDrop = [&]
    {
        std::vector<Clock::time_point> times;

        for (auto& line : unit.log())
            if (line.kind == "open" && line.time > dropped)
                times.push_back (line.time);

        return times;
    };

    ASSERT_TRUE (waitFor ([&] { return opensAfterDrop().size() >= 3; }, 6s));
    const auto opens = opensAfterDrop();
    EXPECT_LT (millisBetween (dropped, opens[0]), 300);
    EXPECT_GE (millisBetween (opens[0], opens[1]), 1990);
    EXPECT_LT (millisBetween (opens[0], opens[1]), 2500);
    EXPECT_GE (millisBetween (opens[1], opens[2]), 1990);
    EXPECT_LT (millisBetween (opens[1], opens[2]), 2500);

    // Back again: the next attempt connects, and the link start follows after the 2 s pause.
    unit.command ("hangup " + address + " off");
    ASSERT_TRUE (waitFor ([&] { return linked (data, rack); }, 5s)) << "the unit is back";

    // Unplugged and unassigned before a pass sees the drop: the lamps still go dark.
    data.pollPending[rack] = 1;
    ASSERT_TRUE (waitFor ([&] { return data.indicators[rack][7] == 2; }, 1s));
    unit.command ("drop " + address);
    data.unitOfRack[rack] = -1;
    EXPECT_TRUE (waitFor ([&] { return ! linked (data, rack) && data.indicators[rack][7] == 0; }, 300ms));
}

TEST (RackComms, BadFramesUnassignAndRefreshCloseTheLinkAndEachNewLinkStartsWithAHello)
{
    const int rack = 0;
    SimUnitProcess unit ({ unitOption (rack) });
    const auto address = unitAddress (rack);
    RackData data;
    assign (data, rack);
    RackComms comms (&data, rack);
    ASSERT_TRUE (unit.waitForFrames (2, linkTimeout));

    const auto connections = [&] { return countOf (unit.log(), "open"); };
    const auto expectLinkStartedOn = [&] (int connection)
    {
        ASSERT_TRUE (unit.waitForLog ([&] (auto&) { return framesOf (unit.frames(), connection).size() >= 2; }, 3s))
            << "connection " << connection;
        const auto frames = framesOf (unit.frames(), connection);
        EXPECT_EQ (frames[0].bytes, helloFrame()) << "connection " << connection;
        EXPECT_EQ (code (frames[1]), 100) << "connection " << connection;
    };

    // A wrong magic ends the reader; the thread reconnects within a pass.
    const auto sent = Clock::now();
    unit.command ("raw " + address + " 390b000003000000000000");
    ASSERT_TRUE (waitFor ([&] { return connections() == 2; }, 1s));
    EXPECT_LT (millisBetween (sent, unit.log().back().time), 500);
    expectLinkStartedOn (2);

    // So does a header that declares a huge payload.
    unit.command ("raw " + address + " 380b0000f0ffff7f");
    ASSERT_TRUE (waitFor ([&] { return connections() == 3; }, 1s));
    expectLinkStartedOn (3);

    // A refresh of the unit list closes and reopens the link, also to the same address.
    data.addressChanged[rack] = 1;
    ASSERT_TRUE (waitFor ([&] { return connections() == 4; }, 1s));
    expectLinkStartedOn (4);
    EXPECT_EQ (countOf (unit.log(), "close"), 3u);

    // Unassigning closes it at the next pass; a dirty flag raised meanwhile stays raised.
    data.indicators[rack][2] = 1;
    data.unitOfRack[rack] = -1;
    // The lamps are cleared right after the link is closed, so the unit may see the close first.
    ASSERT_TRUE (waitFor ([&] { return countOf (unit.log(), "close") == 4; }, 1s));
    EXPECT_TRUE (waitFor ([&] { return data.racks[rack].values[ParamRow::adat] == 0
                                        && data.indicators[rack][2] == 0; }, 100ms));
    data.dirty[rack][3] = 1;
    std::this_thread::sleep_for (300ms);
    EXPECT_EQ (data.dirty[rack][3], 1);
    EXPECT_EQ (connections(), 4u);

    // A new assignment opens a new link, and the channel goes out after the link start.
    data.racks[rack].values[ParamRow::micGain + 3] = 33;
    assign (data, rack);
    ASSERT_TRUE (waitFor ([&] { return framesOf (unit.frames(), 5).size() >= 3; }, 2s));
    expectLinkStartedOn (5);
    const auto frames = framesOf (unit.frames(), 5);
    EXPECT_EQ (code (frames[2]), 99);
    EXPECT_EQ (frames[2].payload()[11], 33);
}

TEST (RackComms, EightRacksLinkedAtOnceEachReceiveOnlyTheirOwnRacksFrames)
{
    std::vector<std::string> options;

    for (int r = 0; r < 8; ++r)
        options.push_back (unitOption (r));

    SimUnitProcess units (options);
    RackData data;
    std::array<std::unique_ptr<RackComms>, 8> threads;

    for (int r = 0; r < 8; ++r)
    {
        assign (data, r);
        data.racks[(std::size_t) r].values[(std::size_t) (ParamRow::micGain + r)] = 10 + r;
        data.dirty[(std::size_t) r][(std::size_t) r] = 1;
        threads[(std::size_t) r] = std::make_unique<RackComms> (&data, r);
    }

    for (int r = 0; r < 8; ++r)
        ASSERT_TRUE (units.waitForFrames (3, linkTimeout, unitAddress (r))) << "rack " << r;

    std::this_thread::sleep_for (200ms);

    for (int r = 0; r < 8; ++r)
    {
        const auto frames = units.frames (unitAddress (r));
        ASSERT_EQ (frames.size(), 3u) << "rack " << r;
        EXPECT_EQ (frames[0].bytes, helloFrame());
        EXPECT_EQ (code (frames[1]), 100);
        EXPECT_EQ (code (frames[2]), 99);
        EXPECT_EQ (frames[2].payload()[1], r) << "rack " << r << " sends its own channel";
        EXPECT_EQ (frames[2].payload()[11], 10 + r) << "rack " << r << " sends its own values";
        EXPECT_TRUE (linked (data, r));
    }
}
