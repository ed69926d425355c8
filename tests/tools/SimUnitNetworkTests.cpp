#include "helpers/SimUnitProcess.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <thread>

// The simulated unit is the peer of every control-link test; these tests pin down the unit's
// side of the exchange with a plain socket, so that a fault in the tool is not taken for one in
// the program.

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    const juce::String unitAddress = "127.0.0.2";

    Bytes frame (const Bytes& payload)
    {
        Bytes bytes { 0x38, 0x0b, 0, 0, (std::uint8_t) payload.size(), 0, 0, 0 };
        bytes.resize (bytes.size() + payload.size());
        std::copy (payload.begin(), payload.end(), bytes.end() - (std::ptrdiff_t) payload.size());
        return bytes;
    }

    Bytes message (Bytes start)
    {
        start.resize (20, 0);
        return start;
    }

    struct UnitLink
    {
        juce::StreamingSocket socket;

        UnitLink()                          { EXPECT_TRUE (socket.connect (unitAddress, 51001, 2000)); }
        void send (const Bytes& payload)    { const auto f = frame (payload); socket.write (f.data(), (int) f.size()); }

        Bytes receive (std::size_t size)
        {
            Bytes bytes (size);
            EXPECT_EQ (socket.waitUntilReady (true, 2000), 1);
            EXPECT_EQ (socket.read (bytes.data(), (int) size, true), (int) size);
            return bytes;
        }
    };
}

TEST (SimUnit, AnswersItemValuesAndPollsAsAUnit)
{
    SimUnitProcess unit ({ "ip=" + unitAddress.toStdString() });
    UnitLink link;

    // Channel 2: filter 1, input select 2, phantom 1, mic gain 50, DI gain 30 + 60.
    link.send (message ({ 99, 2, 0, 0, 1, 0, 2, 0, 0, 1, 0, 50, 0, 90 }));
    EXPECT_EQ (link.receive (22), frame ({ 0, 2, 0, 0, 1, 0, 2, 0, 0, 1, 0, 50, 0, 30 }));

    unit.command ("indicators 127.0.0.2 0x0f 0xf0");
    unit.command ("set 127.0.0.2 8 11 0x35");
    link.send (message ({ 101 }));
    EXPECT_EQ (link.receive (11), frame ({ 0, 0x0f, 0xf0 }));
    EXPECT_EQ (link.receive (22), frame ({ 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x35, 0, 0 }));

    ASSERT_TRUE (unit.waitForFrames (2, std::chrono::seconds (2)));
    const auto frames = unit.frames();
    EXPECT_EQ (frames[0].payload(), message ({ 99, 2, 0, 0, 1, 0, 2, 0, 0, 1, 0, 50, 0, 90 }));
    EXPECT_EQ (frames[1].payload(), message ({ 101 }));
    EXPECT_EQ (frames[1].address, unitAddress.toStdString());
}

// Every byte with a value of its own, against the link's byte map: a unit that echoed a byte
// at the wrong place would pass the program's tests against it.
TEST (SimUnit, ReportsEachByteOfAnItemAtItsOwnPlace)
{
    SimUnitProcess unit ({ "ip=" + unitAddress.toStdString() });
    UnitLink link;

    // Channel 5: bytes 4 to 13 of the message are the report's, DI gain less 60.
    link.send (message ({ 99, 5, 0, 0, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D + 60 }));
    EXPECT_EQ (link.receive (22), frame ({ 0, 5, 0, 0, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D }));

    // The unit item: the message sets mono (7) and the routing (11, 12); the unit's own status
    // bytes stay; the lock state (3) and the headphone source (10) have no place in the report.
    for (int byte : { 4, 5, 6, 8, 9, 10, 13 })
        unit.command ("set 127.0.0.2 8 " + std::to_string (byte) + " " + std::to_string (0xE0 + byte));

    link.send (message ({ 99, 8, 0, 0x33, 0, 0, 0, 0x77, 0, 0, 0xAA, 0xBB, 0xCC }));
    EXPECT_EQ (link.receive (22), frame ({ 0, 8, 0, 0, 0xE4, 0xE5, 0xE6, 0x77, 0xE8, 0xE9, 0xEA, 0xBB, 0xCC, 0xED }));
}

// The record as the discovery service's byte layout has it, read at fixed offsets.
TEST (SimUnit, AnswersAQueryAndARenameWithTheRecordLaidOutByteForByte)
{
    SimUnitProcess unit ({ "ip=127.0.0.2,name=Stage,mac=02:1a:2b:3c:4d:5e,type=1,fw=3" });

    const auto recordWithName = [] (const std::string& name)
    {
        Bytes record (123, 0);

        for (std::size_t i = 0; i < 12; ++i)
            record[i] = (std::uint8_t) (0xA0 + i);                  // 0 to 11: the unit's own

        record[12] = 1;                                             // 12 to 15: device type 1
        record[16] = 3;                                             // 16: firmware
        std::copy (name.begin(), name.end(), record.begin() + 17);  // 17 to 47: the name
        const Bytes mac { 0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e }, ip { 127, 0, 0, 2 };
        std::copy (mac.begin(), mac.end(), record.begin() + 48);    // 48 to 53
        std::copy (ip.begin(), ip.end(), record.begin() + 54);      // 54 to 57

        for (std::size_t i = 58; i < 123; ++i)
            record[i] = (std::uint8_t) i;                           // 58 to 122: the unit's own

        return record;
    };

    const auto ask = [] (const Bytes& request)
    {
        juce::StreamingSocket socket;
        EXPECT_TRUE (socket.connect ("127.0.0.2", 51000, 2000));
        socket.write (request.data(), (int) request.size());
        Bytes reply (123);
        EXPECT_EQ (socket.waitUntilReady (true, 2000), 1);
        EXPECT_EQ (socket.read (reply.data(), (int) reply.size(), true), 123);
        return reply;
    };

    EXPECT_EQ (ask ({ 0, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 0, 0, 0xFF, 0xFF }), recordWithName ("Stage"));

    Bytes rename { 31, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 1, 0, 1, 0, 'N', 'e', 'w' };
    rename.resize (43, 0);
    EXPECT_EQ (ask (rename), recordWithName ("New"));
}

TEST (SimUnit, ClosesALinkOnAWrongMagicAndCanRefuseConnections)
{
    SimUnitProcess unit ({ "ip=127.0.0.2", "ip=127.0.0.3" });
    UnitLink link;
    const Bytes badHeader { 0x39, 0x0b, 0, 0, 0, 0, 0, 0 };
    link.socket.write (badHeader.data(), (int) badHeader.size());

    EXPECT_TRUE (unit.waitForLog ([] (auto& lines) { return ! lines.empty() && lines.back().kind == "close"; },
                                  std::chrono::seconds (2), "127.0.0.2"));

    unit.command ("refuse 127.0.0.2 on");
    juce::StreamingSocket refused;
    EXPECT_FALSE (refused.connect ("127.0.0.2", 51001, 1000));
    juce::StreamingSocket other;
    EXPECT_TRUE (other.connect ("127.0.0.3", 51001, 1000));
}

TEST (SimUnit, StopsReadingVanishesAndSendsHalfFramesWhenTold)
{
    SimUnitProcess unit ({ "ip=127.0.0.2", "ip=127.0.0.3" });
    UnitLink link;

    // Stalled, it reads nothing; once it goes on, everything sent meanwhile arrives.
    unit.command ("stall 127.0.0.2 on");
    link.send (message ({ 101 }));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_TRUE (unit.frames().empty());
    unit.command ("stall 127.0.0.2 off");
    EXPECT_TRUE (unit.waitForFrames (1, std::chrono::seconds (2)));
    link.receive (11);   // the answer to the poll

    // Half a frame: the header and 7 of the 14 payload bytes, then nothing.
    unit.command ("half 127.0.0.2 0003000011111111111111111111");
    EXPECT_EQ (link.receive (15), (Bytes { 0x38, 0x0b, 0, 0, 14, 0, 0, 0, 0, 3, 0, 0, 0x11, 0x11, 0x11 }));
    EXPECT_EQ (link.socket.waitUntilReady (true, 300), 0);

    // Vanished, it neither answers nor refuses a connect, and the open link hears nothing; the
    // other unit is unaffected. Back again, it takes connections.
    unit.command ("vanish 127.0.0.2 on");
    link.send (message ({ 101 }));
    juce::StreamingSocket unanswered;
    EXPECT_FALSE (unanswered.connect ("127.0.0.2", 51001, 500));
    juce::StreamingSocket other;
    EXPECT_TRUE (other.connect ("127.0.0.3", 51001, 500));
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_EQ (unit.frames ("127.0.0.2").size(), 1u);
    EXPECT_EQ (link.socket.waitUntilReady (true, 0), 0);

    unit.command ("vanish 127.0.0.2 off");
    juce::StreamingSocket answered;
    EXPECT_TRUE (answered.connect ("127.0.0.2", 51001, 2000));
}
