#include "app/GuiConstants.h"
#include "app/QDX_DEVApplication.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PeerMouse.h"
#include "helpers/PixelTools.h"
#include "helpers/SimUnitProcess.h"

// The unit panel in the real main screen, with its rack threads, against simulated units: what
// a click on the panel sends, and what a unit's report lights.

namespace
{
    using namespace std::chrono_literals;
    using Point = juce::Point<int>;
    using Bytes = std::vector<std::uint8_t>;

    const std::string selectedUnit = "127.0.0.2", otherUnit = "127.0.0.3";

    // Where the main screen puts the panel, and places on the panel.
    const Point panelOrigin { 1000, 30 };
    const Point lockControlsButton { 39, 100 }, setButton { 70, 100 }, monoButton { 17, 134 },
                headphoneSourceButton { 88, 185 }, lockLamp { 75, 70 }, matrixCell5 { 70, 138 };

    /** A unit item message, padded to its 20 bytes. */
    Bytes unitItemMessage (std::initializer_list<std::uint8_t> head)
    {
        Bytes bytes (head);
        bytes.resize (20, 0);
        return bytes;
    }

    class UnitPanelOnTheWire : public MessageLoopTest
    {
    protected:
        UnitPanelOnTheWire()
        {
            auto screen = std::make_shared<MainScreen>();
            window.showMainScreen (screen);
            window.setBounds (0, 0, MainScreen::width, MainScreen::height);
            window.setVisible (true);

            for (auto* child : screen->getChildren())
                if (auto* found = dynamic_cast<MasterScreen*> (child))
                    panel = found;

            // The panel's buttons hold the shared state for it.
            data = dynamic_cast<ButtonLit&> (*panel->getChildComponent (0)).rackData;
            keepSlotsAssigned();
        }

        /** Gives slots 0 and 1 their units and selects slot 0, as the unit list refresh does
            when it finds them ticked, and again whenever a refresh of the start-up scan, which
            finds no unit here, has taken them away. Every wait of the test calls it, so the
            clicks that follow a wait meet the assignment. */
        void keepSlotsAssigned()
        {
            const std::pair<int, std::string> slots[] { { 0, selectedUnit }, { 1, otherUnit } };

            for (auto& [rack, address] : slots)
            {
                if (data->unitOfRack[(size_t) rack] == rack)
                    continue;

                data->racks[(size_t) rack].ipText = juce::String (address);
                data->unitOfRack[(size_t) rack] = rack;
                data->rackOfUnit[(size_t) rack] = rack;
                data->addressChanged[(size_t) rack] = 1;
            }

            data->selectedRack = 0;
        }

        bool soon (const std::function<bool()>& condition, int timeoutMs)
        {
            return runMessageLoopUntil ([&] { keepSlotsAssigned(); return condition(); }, timeoutMs);
        }

        bool linked (int rack)      { return data->racks[(size_t) rack].values[ParamRow::adat] == 1; }

        void click (Point onPanel)  { PeerMouse::click (window, panelOrigin + onPanel); }

        /** The payloads that reached a unit with the given first bytes. */
        std::vector<Bytes> received (const std::string& address, std::uint8_t code, std::uint8_t firstByte)
        {
            std::vector<Bytes> found;

            for (auto& frame : units.frames (address))
            {
                const auto payload = frame.payload();

                if (payload.size() == 20 && payload[0] == code && payload[1] == firstByte)
                    found.push_back (payload);
            }

            return found;
        }

        bool arrives (const std::string& address, const Bytes& payload)
        {
            return soon ([&]
            {
                const auto sent = received (address, payload[0], payload[1]);
                return std::find (sent.begin(), sent.end(), payload) != sent.end();
            }, 3000);
        }

        bool lampShows (Point at, const EmbeddedImage& lamp)
        {
            return soon ([&]
            {
                return PixelTools::largestDifference (PixelTools::paint (*panel), at, lamp.load(), {}, { 17, 17 }) == 0;
            }, 1000);
        }

        SimUnitProcess units { { "ip=" + selectedUnit, "ip=" + otherUnit } };
        QDX_DEVApplication::MainWindow window;
        MasterScreen* panel = nullptr;
        RackData* data = nullptr;
    };
}

TEST_F (UnitPanelOnTheWire, ClicksReachTheSelectedUnitAndItsReportsLightTheLamps)
{
    ASSERT_TRUE (soon ([&] { return linked (0) && linked (1); }, 10000));

    // Each command button sends its command once, to the selected rack's unit only.
    click (lockControlsButton);
    ASSERT_TRUE (arrives (selectedUnit, unitItemMessage ({ 102, 1 })));
    click (setButton);
    ASSERT_TRUE (arrives (selectedUnit, unitItemMessage ({ 102, 2 })));

    // Each change goes out in the unit item: lock state in byte 3, mono in byte 7, headphone
    // source in byte 10, and the routing's low and high bytes in bytes 11 and 12.
    struct Step { const char* what; Point at; Bytes message; };
    const Step steps[] {
        //                                               code item  -  lock  -  -  -  mono  -  -  source  routing
        { "mono",             monoButton,            unitItemMessage ({ 99, 8, 0, 0,    0, 0, 0, 1,    0, 0, 0,      0x00, 0x00 }) },
        { "headphone source", headphoneSourceButton, unitItemMessage ({ 99, 8, 0, 0,    0, 0, 0, 1,    0, 0, 1,      0x01, 0x00 }) },
        { "matrix cell 5",    matrixCell5,           unitItemMessage ({ 99, 8, 0, 0,    0, 0, 0, 1,    0, 0, 1,      0x01, 0x04 }) },
        { "lock lamp",        lockLamp,              unitItemMessage ({ 99, 8, 0, 1,    0, 0, 0, 1,    0, 0, 1,      0x01, 0x04 }) },
    };

    for (const auto& step : steps)
    {
        click (step.at);
        EXPECT_TRUE (arrives (selectedUnit, step.message)) << step.what;
    }

    EXPECT_EQ (received (selectedUnit, 102, 1).size(), 1u);
    EXPECT_EQ (received (selectedUnit, 102, 2).size(), 1u);
    EXPECT_TRUE (received (otherUnit, 102, 1).empty());
    EXPECT_TRUE (received (otherUnit, 102, 2).empty());
    EXPECT_TRUE (received (otherUnit, 99, 8).empty()) << "nothing of the selected rack goes to another";

    // The unit reports sample rate 3 and sync source 1 (mono and routing as they are); the link
    // lamp is lit since the link started.
    units.command ("frame " + selectedUnit + " 00080000" "0000" "00" "01" "03" "01" "00" "0104" "00");
    ASSERT_TRUE (soon ([&] { return data->racks[0].values[ParamRow::sampleRate] == 3; }, 3000));

    EXPECT_TRUE (lampShows ({ 2 + 2 * 17, 40 }, image11)) << "the third sample-rate lamp";
    EXPECT_TRUE (lampShows ({ 2, 62 }, image8)) << "the sync lamp";
    EXPECT_TRUE (lampShows ({ 87, 62 }, image10)) << "the link lamp";
    EXPECT_TRUE (lampShows ({ 70, 62 }, image11)) << "the lock lamp";
}
