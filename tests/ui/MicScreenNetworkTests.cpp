#include "helpers/BusyOnKeyDown.h"
#include "helpers/DisplayKeys.h"
#include "helpers/MainScreenWindow.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PeerMouse.h"
#include "helpers/SimUnitProcess.h"
#include "helpers/X11Display.h"
#include "ui/MicScreen.h"

// The channel panel end to end: the real main screen with its eight rack threads, rack 0 given
// a simulated unit and selected; what the user does in the window reaches the unit, and what
// the unit reports reaches the screen.

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    const std::string unitAddress = "127.0.0.2";

    /** A msgItemValues payload for a channel, byte by byte as the link carries it. */
    Bytes channelValues (std::uint8_t channel, std::uint8_t phantom, std::uint8_t micGain)
    {
        Bytes payload (20, 0);
        payload[0] = 99;            // msgItemValues
        payload[1] = channel;
        // 4 filter, 5 front, 6 input select, 7 low Z, 8 pad: all 0
        payload[9] = phantom;
        // 10 phase 0
        payload[11] = micGain;
        // 12 line gain 0
        payload[13] = 0 + 60;       // DI gain 0, sent with 60 added
        return payload;
    }

    /** The payload of the last msgItemValues frame for the channel that the unit received. */
    Bytes lastSent (const SimUnitProcess& unit, std::uint8_t channel)
    {
        Bytes last;

        for (const auto& frame : unit.frames (unitAddress))
            if (const auto payload = frame.payload(); payload.size() == 20 && payload[0] == 99 && payload[1] == channel)
                last = payload;

        return last;
    }

    /** A sample of the window's pixels in an area of the main screen, as the X server shows them. */
    std::vector<std::uint32_t> onScreen (const X11Display& x11, const juce::Component& window, juce::Rectangle<int> area)
    {
        const auto id = (X11Display::WindowId) window.getPeer()->getNativeHandle();
        std::vector<std::uint32_t> pixels;

        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                pixels.push_back (x11.pixel (id, x, y));

        return pixels;
    }

    class ChannelPanelWithUnit : public MessageLoopTest
    {
    protected:
        SimUnitProcess unit { { "ip=" + unitAddress } };
        MainScreenWindow screen;
        RackData& data = screen.rackData();
        std::array<SharedValue, numParams>& values = data.racks[0].values;
        Knob& knob = screen.find<Knob> ([] (const Knob& k) { return k.row == ParamRow::micGain; });

        /** What the unit list refresh does when it gives rack 0 the unit, then the rack
            selection; returns once the link has started. */
        bool linkAndSelectRackZero()
        {
            data.racks[0].ipText = unitAddress;
            data.unitOfRack[0] = 0;
            data.rackOfUnit[0] = 0;
            data.addressChanged[0] = 1;
            data.selectedRack = 0;
            data.refreshViews = 1;
            return runMessageLoopUntil ([&] { return values[ParamRow::adat] == 1; }, 10000);
        }
    };
}

TEST_F (ChannelPanelWithUnit, ATurnAndAClickReachTheUnitAndItsReportReachesTheScreen)
{
    ASSERT_TRUE (linkAndSelectRackZero()) << "the link starts";

    const auto& phantom = screen.find<ButtonLit> ([] (const ButtonLit& b) { return b.row == ParamRow::phantom; });
    const auto& readout = screen.find<KMTBrivexDisplay> ([] (const KMTBrivexDisplay& d) { return d.channelIndex == 0; });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return readout.isVisible(); }, 2000));
    EXPECT_EQ (readout.getText(), "20");

    // Half a turn: 175 of the 350 pixels of the full range, in one move.
    const auto centre = screen.centreOf (knob);
    PeerMouse::press (screen.window, centre);
    PeerMouse::release (screen.window, centre - juce::Point<int> (0, 175));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return lastSent (unit, 0) == channelValues (0, 0, 25); }, 3000));

    PeerMouse::click (screen.window, screen.centreOf (phantom));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return lastSent (unit, 0) == channelValues (0, 1, 25); }, 3000));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return phantom.getToggleState(); }, 2000));
    EXPECT_EQ (readout.getText(), "45");

    // The unit reports channel 0 with a microphone gain of 40 (byte 11) and phantom power on.
    X11Display x11;
    ASSERT_TRUE (x11.isOpen());
    const auto readoutArea = screen.mainScreen->getLocalArea (&readout, readout.getLocalBounds());
    const auto knobArea = screen.mainScreen->getLocalArea (&knob, knob.getLocalBounds());
    const auto readoutBefore = onScreen (x11, screen.window, readoutArea);
    const auto knobBefore = onScreen (x11, screen.window, knobArea);

    unit.command ("frame " + unitAddress + " 0000000000000000000100280000");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return readout.getText() == "60"; }, 3000));
    EXPECT_NEAR (knob.getValue(), 0.8, 1e-9);
    EXPECT_EQ (values[ParamRow::micGain], 40);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return onScreen (x11, screen.window, readoutArea) != readoutBefore
                                                    && onScreen (x11, screen.window, knobArea) != knobBefore; }, 3000))
        << "the readout and the knob are drawn anew";

    // Nothing that the panel shows goes back to the unit.
    EXPECT_EQ (lastSent (unit, 0), channelValues (0, 1, 25));
}

TEST_F (ChannelPanelWithUnit, EveryKeyStepReachesTheUnitAlsoWhenARefreshTickIsQueuedBeforeIt)
{
    ASSERT_TRUE (linkAndSelectRackZero()) << "the link starts";
    PeerMouse::click (screen.window, screen.centreOf (knob));
    ASSERT_TRUE (knob.hasKeyboardFocus (false));
    BusyOnKeyDown busy (knob);

    ASSERT_TRUE (DisplayKeys::type ("Up Up Up Up Up Up Down"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return lastSent (unit, 0) == channelValues (0, 0, 5); }, 3000));
    EXPECT_EQ (values[ParamRow::micGain], 5);
}
