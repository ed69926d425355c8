#include "comms/CQRVConnection.h"
#include "comms/RackMessage.h"
#include "helpers/SimUnitProcess.h"
#include "helpers/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

// One rack's control link against a simulated unit over TCP, driven by the test thread as the
// rack control thread would drive it.

namespace
{
    using Bytes = std::vector<std::uint8_t>;
    using namespace std::chrono_literals;

    const std::string unitAddress = "127.0.0.2";

    Bytes helloFrame()
    {
        Bytes bytes { 0x38, 0x0B, 0, 0, 0x28, 0, 0, 0, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0xF2, 0x3F };
        bytes.resize (48, 0);
        return bytes;
    }

    /** Virtual memory of this process, from /proc: what a reservation shows up in. */
    long long virtualMemoryKb()
    {
        std::ifstream status ("/proc/self/status");
        std::string key;
        long long value = 0;

        while (status >> key)
        {
            if (key == "VmSize:" && status >> value)
                return value;

            status.ignore (1000, '\n');
        }

        return -1;
    }

    struct LinkToSimUnit : public ::testing::Test
    {
        static constexpr int rack = 3;
        SimUnitProcess unit { { "ip=" + unitAddress } };
        RackData data;
        CQRVConnection link { &data, rack };
        SharedValue& value (int row)    { return data.racks[rack].values[(std::size_t) row]; }

        /** Connects and waits until the unit has the hello, so that it sends on this link. */
        void connect()
        {
            const auto before = unit.frames().size();
            ASSERT_TRUE (link.connectToSocket (unitAddress, 51001, 2000));
            ASSERT_TRUE (unit.waitForFrames (before + 1, 2s));
        }

        /** Sends a report from the unit and waits until the link has applied it. */
        void unitReports (const std::string& hex, const std::function<bool()>& applied)
        {
            unit.command ("frame " + unitAddress + " " + hex);
            EXPECT_TRUE (waitFor (applied, 2s)) << "report " << hex;
        }
    };
}

TEST_F (LinkToSimUnit, FirstFrameOfEveryConnectionIsTheHello)
{
    connect();
    link.sendMessage (RackMessage::poll());
    connect();   // closes the first connection, opens a second
    link.sendMessage (RackMessage::linkStart());
    ASSERT_TRUE (unit.waitForFrames (4, 2s));

    const auto frames = unit.frames();
    std::set<int> connections;

    for (auto& frame : frames)
    {
        if (connections.insert (frame.connection).second)
        {
            EXPECT_EQ (frame.bytes, helloFrame()) << "connection " << frame.connection;
        }
    }

    EXPECT_EQ (connections.size(), 2u);
    link.disconnect();
}

TEST_F (LinkToSimUnit, ItemValuesGoOutByteForByteAndTheUnitsAnswerComesBack)
{
    value (ParamRow::diGain + 2) = 30;
    value (ParamRow::micGain + 2) = 50;
    value (ParamRow::hpLevel) = 0x0135;
    value (ParamRow::comms) = 1;
    data.dirty[rack][2] = 1;
    connect();
    link.sendMessage (RackMessage::itemValues (data.racks[rack], 2));
    link.sendMessage (RackMessage::itemValues (data.racks[rack], 8));
    ASSERT_TRUE (unit.waitForFrames (3, 2s));

    const auto frames = unit.frames();
    const auto channel = frames[1].payload();
    const auto unitValues = frames[2].payload();
    ASSERT_EQ (frames[1].bytes.size(), 28u);
    EXPECT_EQ ((Bytes { frames[1].bytes.begin(), frames[1].bytes.begin() + 8 }), (Bytes { 0x38, 0x0B, 0, 0, 20, 0, 0, 0 }));
    EXPECT_EQ (channel[0], 99);
    EXPECT_EQ (channel[1], 2);
    EXPECT_EQ (channel[11], 0x32);
    EXPECT_EQ (channel[13], 0x5A);
    EXPECT_EQ (unitValues[1], 8);
    EXPECT_EQ (unitValues[3], 1);
    EXPECT_EQ (unitValues[11], 0x35);
    EXPECT_EQ (unitValues[12], 0x01);

    // The unit answers with its report of the item, which clears the flag: its DI gain is the
    // 0..30 step again.
    EXPECT_TRUE (waitFor ([&] { return data.dirty[rack][2] == 0; }, 2s));
    EXPECT_EQ (value (ParamRow::diGain + 2), 30);
    EXPECT_EQ (value (ParamRow::micGain + 2), 50);
    link.disconnect();
}

TEST_F (LinkToSimUnit, ReportsAreStoredAndOtherPayloadsIgnoredOnALinkThatStaysUp)
{
    connect();

    unitReports ("00ff0f", [&] { return data.indicators[rack][7] == 2; });
    const int lamps[] = { 1, 1, 1, 1, 2, 2, 2, 2 };

    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (data.indicators[rack][(std::size_t) c], lamps[c]);

    // A panel change of item 3 that has not gone out yet is replaced by the unit's report.
    value (ParamRow::lineGain + 3) = 12;
    data.dirty[rack][3] = 1;
    unitReports ("0003000000000000000000ff1105", [&] { return data.dirty[rack][3] == 0; });
    EXPECT_EQ (value (ParamRow::micGain + 3), -1);
    EXPECT_EQ (value (ParamRow::lineGain + 3), 0x11);
    EXPECT_EQ (value (ParamRow::diGain + 3), 5);

    unitReports ("0008000000020000000000000000", [&] { return value (ParamRow::netAudio2) == 1; });
    EXPECT_EQ (value (ParamRow::dante), 0);
    unitReports ("0008000000010000000000000000", [&] { return value (ParamRow::dante) == 1; });
    EXPECT_EQ (value (ParamRow::netAudio2), 0);

    // None of these may change anything: items 9 to 255, payloads of other lengths, an empty
    // frame and one whose length has bit 31 set (both carry no payload).
    data.dirty[rack][0] = 1;
    const std::string ignored[] = { "0009000001010101010101010101", "0085000001010101010101010101",
                                    "00ff000001010101010101010101", "0101", std::string (30, '1'),
                                    std::string (200, '1'), "" };

    for (auto& payload : ignored)
        unit.command ("frame " + unitAddress + " " + payload);

    unit.command ("raw " + unitAddress + " 380b000000000080");
    unitReports ("000000", [&] { return data.indicators[rack][0] == 0; });   // the link still reads

    for (int row = 0; row < numChannelRows; ++row)
    {
        if (row % 8 != 3)
        {
            EXPECT_EQ (value (row), 0) << "row " << row;
        }
    }

    EXPECT_EQ (data.dirty[rack][0], 1);
    EXPECT_TRUE (link.isConnected());
    link.disconnect();
}

TEST_F (LinkToSimUnit, MalformedStreamsEndTheLinkWithoutReservingWhatTheyDeclare)
{
    const auto before = virtualMemoryKb();

    struct Case { const char* name; std::string bytes; bool thenDrop; };
    const Case cases[] =
    {
        { "wrong magic",                 "390b00000300000000ff00",  false },
        { "2 GB payload declared",       "380b0000f0ffff7f",        false },
        { "500 MB payload declared",     "380b000000003e1e",        false },
        { "just above the bound",        "380b000001100000",        false },
        { "stream ends in the header",   "380b00",                  true },
        { "stream ends in the payload",  "380b00000e0000000000ff",  true },
    };

    for (auto& c : cases)
    {
        connect();
        unit.command ("raw " + unitAddress + " " + c.bytes);

        if (c.thenDrop)
            unit.command ("drop " + unitAddress);

        EXPECT_TRUE (waitFor ([&] { return ! link.isConnected(); }, 1s)) << c.name;
        link.disconnect();
    }

    for (int row = 0; row < numParams; ++row)
        EXPECT_EQ (value (row), 0) << "row " << row;

    // Thread stacks and allocator arenas come and go; a reservation of a declared length would
    // be 500 MB or more.
    EXPECT_LT (virtualMemoryKb() - before, 256 * 1024) << "no reservation of a declared length";
}

TEST_F (LinkToSimUnit, SendingOnALinkTheUnitHasClosedFailsWithoutEndingTheProgram)
{
    connect();
    unit.command ("drop " + unitAddress);
    ASSERT_TRUE (waitFor ([&] { return ! link.isConnected(); }, 1s));

    // The first write after the unit's close draws a reset; the next ones would raise SIGPIPE.
    bool anyFailed = false;

    for (int i = 0; i < 5; ++i)
    {
        anyFailed = ! link.sendMessage (RackMessage::poll()) || anyFailed;
        std::this_thread::sleep_for (20ms);
    }

    EXPECT_TRUE (anyFailed);
    link.disconnect();
}

namespace
{
    /** Sends 4 KB frames on the link, as fast as they go, until one fails or a stop is asked for:
        a rack thread whose unit has stopped reading, with the buffers filling up. */
    class FloodingSender : public juce::Thread
    {
    public:
        explicit FloodingSender (CQRVConnection& l) : juce::Thread ("Flooding sender"), link (l) {}

        void run() override
        {
            const juce::MemoryBlock payload (4096, true);

            while (! threadShouldExit() && link.sendMessage (payload))
                ++sent;

            finished = true;
        }

        /** Waits until the frames stop going out: the buffers are full and a send is waiting. */
        bool waitUntilBlocked()
        {
            return waitFor ([this]
            {
                const auto before = sent.load();
                std::this_thread::sleep_for (std::chrono::milliseconds (200));
                return before > 0 && sent == before && ! finished;
            }, std::chrono::seconds (10));
        }

        std::atomic<int> sent { 0 };
        std::atomic<bool> finished { false };

    private:
        CQRVConnection& link;
    };
}

TEST_F (LinkToSimUnit, ASendTheUnitDoesNotTakeLosesTheLinkWithinTwoSecondsOrAtOnceOnAStopRequest)
{
    unit.command ("stall " + unitAddress + " on");
    ASSERT_TRUE (link.connectToSocket (unitAddress, 51001, 2000));

    FloodingSender sender (link);
    sender.startThread();
    ASSERT_TRUE (sender.waitUntilBlocked());
    const bool gaveUp = waitFor ([&] { return sender.finished.load(); }, 2500ms);

    if (! gaveUp)
        unit.command ("drop " + unitAddress);   // a send with no bound waits for good: free it

    ASSERT_TRUE (gaveUp) << "the send waited on past its bound";
    EXPECT_FALSE (link.isConnected());
    EXPECT_FALSE (link.sendMessage (RackMessage::poll())) << "nothing more goes out on a lost link";
    sender.stopThread (-1);

    // A stop request (quitting) ends a waiting send without waiting for its bound.
    ASSERT_TRUE (link.connectToSocket (unitAddress, 51001, 2000));
    FloodingSender stopped (link);
    stopped.startThread();
    ASSERT_TRUE (stopped.waitUntilBlocked());
    stopped.signalThreadShouldExit();
    const bool ended = waitFor ([&] { return stopped.finished.load(); }, 500ms);

    if (! ended)
        unit.command ("drop " + unitAddress);

    EXPECT_TRUE (ended) << "a waiting send ignored the stop request";
    stopped.stopThread (-1);
    EXPECT_FALSE (link.isConnected());

    // Once the unit reads again, a new link works.
    unit.command ("drop " + unitAddress);
    unit.command ("stall " + unitAddress + " off");
    connect();
    unit.command ("frame " + unitAddress + " 00ff00");
    EXPECT_TRUE (waitFor ([&] { return data.indicators[rack][0] == 1; }, 2s));
    link.disconnect();
}

TEST_F (LinkToSimUnit, AFrameThatStopsHalfWayLosesTheLinkWithNothingApplied)
{
    struct Case { const char* name; std::string command; };
    const Case cases[] =
    {
        { "half a header",           "raw " + unitAddress + " 380b0000" },
        { "half an item report",     "half " + unitAddress + " 0003000011111111111111111111" },
        { "half an indicator report", "half " + unitAddress + " 00ffff" },
    };

    for (auto& c : cases)
    {
        connect();
        unit.command (c.command);

        // The unit keeps the connection open and sends nothing more.
        EXPECT_TRUE (waitFor ([&] { return ! link.isConnected(); }, std::chrono::milliseconds (FramedSocketLink::frameTimeoutMs + 2000)))
            << c.name;
        link.disconnect();
    }

    for (int row = 0; row < numParams; ++row)
        EXPECT_EQ (value (row), 0) << "row " << row;

    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (data.indicators[rack][(std::size_t) c], 0);
}
