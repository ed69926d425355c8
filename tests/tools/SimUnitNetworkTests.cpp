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
