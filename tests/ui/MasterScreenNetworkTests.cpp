#include "app/GuiConstants.h"
#include "app/QDX_DEVApplication.h"
#include "ui/ScreenOptions.h"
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
        /** How long a step may take at most: links start 3 s after the rack threads, the
            unit-wide values go out 2 s after that, polls come once a second, and a sanitizer
            build on a loaded machine is many times slower. */
        static constexpr int patienceMs = 40000;

        UnitPanelOnTheWire()
        {
            auto screen = std::make_shared<MainScreen>();
            window.showMainScreen (screen);
            window.setBounds (0, 0, MainScreen::width, MainScreen::height);
            window.setVisible (true);

            for (auto* child : screen->getChildren())
            {
                if (auto* found = dynamic_cast<MasterScreen*> (child))
                    panel = found;
                else if (auto* bar = dynamic_cast<ScreenOptions*> (child))
                    topBar = bar;
            }

            // The panel's buttons hold the shared state for it.
            data = dynamic_cast<ButtonLit&> (*panel->getChildComponent (0)).rackData;
        }

        /** Once the start-up scan, which finds no unit here, has ended and its last refresh has
            taken every slot's unit away, gives slots 0 and 1 their units and selects slot 0, as
            the unit list does for ticked units. */
        void SetUp() override
        {
            auto& networkPanel = topBar->networkPanel();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! networkPanel.isTimerRunning(); }, patienceMs));

            const std::pair<int, std::string> slots[] { { 0, selectedUnit }, { 1, otherUnit } };

            for (auto& [rack, address] : slots)
            {
                data->racks[(size_t) rack].ipText = juce::String (address);
                data->unitOfRack[(size_t) rack] = rack;
                data->rackOfUnit[(size_t) rack] = rack;
                data->addressChanged[(size_t) rack] = 1;
            }

            data->controlledCount = 2;
            data->selectedRack = 0;
        }

        bool soon (const std::function<bool()>& condition)  { return runMessageLoopUntil (condition, patienceMs); }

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
            });
        }

        /** Waits until the rack has taken in every report that the unit sent so far. The unit
            answers what reached it in order, so once a poll answer with new lamp masks has been
            stored, so has the report that answered any earlier message. A click that came
            before that report would be replaced by it, as any local change that a report of its
            item overtakes. */
        bool reportsTakenIn (const std::string& address, int rack)
        {
            lampMask = (std::uint8_t) (lampMask == 0 || lampMask == 0x80 ? 1 : lampMask << 1);
            units.command ("indicators " + address + " " + std::to_string (lampMask) + " 0");

            return soon ([&]
            {
                for (int c = 0; c < numChannels; ++c)
                    if ((data->indicators[(size_t) rack][(size_t) c] == 1) != ((lampMask & (0x80 >> c)) != 0))
                        return false;

                return true;
            });
        }

        /** Clicks a place on the panel and waits until the selected unit has received the
            message and the rack has taken in the unit's answer to it. */
        bool clickReaches (Point onPanel, const Bytes& message)
        {
            click (onPanel);
            return arrives (selectedUnit, message) && reportsTakenIn (selectedUnit, 0);
        }

        bool lampShows (Point at, const EmbeddedImage& lamp)
        {
            return soon ([&]
            {
                return PixelTools::largestDifference (PixelTools::paint (*panel), at, lamp.load(), {}, { 17, 17 }) == 0;
            });
        }

        SimUnitProcess units { { "ip=" + selectedUnit, "ip=" + otherUnit } };
        QDX_DEVApplication::MainWindow window;
        MasterScreen* panel = nullptr;
        ScreenOptions* topBar = nullptr;
        RackData* data = nullptr;
        std::uint8_t lampMask = 0;   // the lamp mask that the unit reported last, one channel's bit
    };
}

TEST_F (UnitPanelOnTheWire, ClicksReachTheSelectedUnitAndItsReportsLightTheLamps)
{
    // Both links start, and each unit gets the unit-wide values once, as every newly linked unit.
    ASSERT_TRUE (soon ([&] { return linked (0) && linked (1); }));
    ASSERT_TRUE (soon ([&] { return ! received (selectedUnit, 99, 8).empty() && ! received (otherUnit, 99, 8).empty(); }));
    ASSERT_TRUE (reportsTakenIn (selectedUnit, 0));
    const auto unitValuesAtTheOther = received (otherUnit, 99, 8).size();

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
        ASSERT_TRUE (clickReaches (step.at, step.message)) << step.what;

    // Each command button sends its command once, to the selected rack's unit only.
    click (lockControlsButton);
    ASSERT_TRUE (arrives (selectedUnit, unitItemMessage ({ 102, 1 })));
    click (setButton);
    ASSERT_TRUE (arrives (selectedUnit, unitItemMessage ({ 102, 2 })));

    EXPECT_EQ (received (selectedUnit, 102, 1).size(), 1u);
    EXPECT_EQ (received (selectedUnit, 102, 2).size(), 1u);
    EXPECT_TRUE (received (otherUnit, 102, 1).empty());
    EXPECT_TRUE (received (otherUnit, 102, 2).empty());
    EXPECT_EQ (received (otherUnit, 99, 8).size(), unitValuesAtTheOther) << "nothing of the selected rack goes to another";

    // The next poll brings the unit's answer to the last command; after it, the unit reports
    // sample rate 3 and sync source 1 (mono and routing as they are); the link
    // lamp is lit since the link started.
    ASSERT_TRUE (soon ([&] { return data->racks[0].values[ParamRow::set] == 1; }));
    units.command ("frame " + selectedUnit + " 00080000" "0000" "00" "01" "03" "01" "00" "0104" "00");
    ASSERT_TRUE (soon ([&] { return data->racks[0].values[ParamRow::sampleRate] == 3; }));

    EXPECT_TRUE (lampShows ({ 2 + 2 * 17, 40 }, image11)) << "the third sample-rate lamp";
    EXPECT_TRUE (lampShows ({ 2, 62 }, image8)) << "the sync lamp";
    EXPECT_TRUE (lampShows ({ 87, 62 }, image10)) << "the link lamp";
    EXPECT_TRUE (lampShows ({ 70, 62 }, image11)) << "the lock lamp";
}
