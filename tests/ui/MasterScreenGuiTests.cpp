#include "ui/MasterScreen.h"

#include "app/GuiConstants.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PeerMouse.h"
#include "helpers/PixelTools.h"
#include "helpers/RepaintCounter.h"

namespace
{
    using Point = juce::Point<int>;
    using Area = juce::Rectangle<int>;

    // Places on the panel that a user clicks: the middle of each unit button, and the lamps.
    const Point powerButton { 51, 24 };
    const Point lockControlsButton { 39, 100 };
    const Point setButton { 70, 100 };
    const Point monoButton { 17, 134 };
    const Point headphoneSourceButton { 88, 185 };
    const Point lockLamp { 75, 70 };
    const Point matrixOrigin { 30, 118 };

    const Area lockLampFace { 70, 62, 17, 17 };

    constexpr int pollWaitMs = 2000;     // far beyond one 66 ms tick

    /** The unit panel alone in a window on the test display, as the main screen places it, with
        its own shared state. Clicks go to the window's peer. */
    class UnitPanel : public MessageLoopTest
    {
    protected:
        UnitPanel()
        {
            // The window is mapped before the panel is shown, which starts its poll, so that a
            // test begins before the panel's first tick.
            window.setBounds (100, 100, 182, 217);
            window.addToDesktop (0);
            window.setVisible (true);
            runMessageLoop (100);
            window.addAndMakeVisible (panel);
            panel.setBounds (window.getLocalBounds());
        }

        ~UnitPanel() override
        {
            window.removeFromDesktop();
        }

        RackBlock& block (int slot)               { return data.racks[(size_t) slot]; }
        int value (int slot, int row)             { return block (slot).values[(size_t) row]; }
        void click (Point at)                     { PeerMouse::click (window, at); }

        ledMeter& displayAt (Point at)
        {
            auto* display = dynamic_cast<ledMeter*> (panel.getComponentAt (at));
            jassert (display != nullptr);
            return *display;
        }

        ButtonLit* buttonAt (Point at)            { return dynamic_cast<ButtonLit*> (panel.getComponentAt (at)); }

        bool soon (const std::function<bool()>& condition)    { return runMessageLoopUntil (condition, pollWaitMs); }

        /** What the panel draws in the area. */
        juce::Image shown (Area area)             { return PixelTools::paint (panel).getClippedImage (area); }

        static bool sameImage (const juce::Image& a, const juce::Image& b)
        {
            return a.getBounds() == b.getBounds()
                && PixelTools::largestDifference (a, {}, b, {}, { a.getWidth(), a.getHeight() }) == 0;
        }

        RackData data;
        juce::Component window;
        MasterScreen panel { &window, &data };
    };
}

//==============================================================================
TEST_F (UnitPanel, HeadphoneSourceStepsAndPicksItsRouting)
{
    const int rack = 3;
    data.selectedRack = rack;

    struct Case { int from, to, routing; };
    const Case cases[] { { 0, 1, 1 }, { 5, 6, 12 }, { 13, 14, 1024 }, { 14, 0, 0 } };

    for (const auto& c : cases)
    {
        block (rack).values[ParamRow::hpSource] = c.from;
        block (rack).values[ParamRow::hpLevel] = 0x555;
        data.dirty[rack][unitItem] = 0;

        click (headphoneSourceButton);

        EXPECT_EQ (value (rack, ParamRow::hpSource), c.to) << c.from;
        EXPECT_EQ (value (rack, ParamRow::hpLevel), c.routing) << c.from;
        EXPECT_EQ (data.dirty[rack][unitItem], 1) << c.from;

        // The button shows on while a source is chosen.
        EXPECT_TRUE (soon ([&] { return buttonAt (headphoneSourceButton)->getToggleState() == (c.to != 0); })) << c.from;
    }
}

TEST_F (UnitPanel, MatrixClicksStepTheFieldOfTheCellUnderTheMouse)
{
    const int rack = 1;
    data.selectedRack = rack;

    struct Case { Point inMatrix; int start; std::vector<int> steps; };
    const Case cases[] {
        { { 20, 5 },  0,     { 16, 32, 48, 0 } },    // cell 2, up to state 3 and round
        { { 40, 20 }, 0,     { 1024, 0 } },          // cell 5, states 0 and 1 only
        { { 10, 34 }, 0,     { 0 } },                // below the cells
        { { 5, 5 },   65539, { 0 } },                // cell 0 at state 3; bit 16 goes too
        { { 47, 0 },  0x0FFF,{ 0x0CFF } },           // the other fields keep their states
    };

    for (const auto& c : cases)
    {
        block (rack).values[ParamRow::hpLevel] = c.start;

        for (auto expected : c.steps)
        {
            data.dirty[rack][unitItem] = 0;
            click (matrixOrigin + c.inMatrix);
            EXPECT_EQ (value (rack, ParamRow::hpLevel), expected) << c.inMatrix.toString();
            EXPECT_EQ (data.dirty[rack][unitItem], c.inMatrix.y < 34 ? 1 : 0) << c.inMatrix.toString();
        }
    }

    EXPECT_TRUE (soon ([&] { return displayAt (matrixOrigin).getLevel() == 0x0CFF; }));
}

TEST_F (UnitPanel, PowerMonoAndTheLockLampToggle)
{
    const int rack = 6;
    data.selectedRack = rack;

    struct Case { const char* name; Point at; int row; int from, to; };
    const Case cases[] {
        { "power", powerButton, ParamRow::power, 0, 1 },  { "power", powerButton, ParamRow::power, 1, 0 },
        { "power", powerButton, ParamRow::power, 5, 0 },  { "power", powerButton, ParamRow::power, -1, 1 },
        { "mono",  monoButton,  ParamRow::mono,  0, 1 },  { "mono",  monoButton,  ParamRow::mono,  1, 0 },
        { "mono",  monoButton,  ParamRow::mono,  5, 0 },  { "mono",  monoButton,  ParamRow::mono,  -1, 1 },
        { "lock",  lockLamp,    ParamRow::comms, 0, 1 },  { "lock",  lockLamp,    ParamRow::comms, 1, 0 },
        { "lock",  lockLamp,    ParamRow::comms, 5, 0 },
    };

    for (const auto& c : cases)
    {
        block (rack).values[(size_t) c.row] = c.from;
        data.dirty[rack][unitItem] = 0;

        click (c.at);

        EXPECT_EQ (value (rack, c.row), c.to) << c.name << " from " << c.from;
        EXPECT_EQ (data.dirty[rack][unitItem], 1) << c.name << " from " << c.from;
    }

    EXPECT_EQ (data.unitCommand, 0);

    // The lit states follow the stored values at the next tick.
    EXPECT_TRUE (soon ([&] { return buttonAt (powerButton)->getToggleState() && buttonAt (monoButton)->getToggleState(); }));
    EXPECT_TRUE (soon ([&] { return sameImage (shown (lockLampFace), image9.load()); }));
}

TEST_F (UnitPanel, HoldingAButtonDoesNothingUntilItIsReleasedOverIt)
{
    data.selectedRack = 0;

    PeerMouse::press (window, monoButton);
    runMessageLoop (300);    // some poll ticks
    EXPECT_EQ (value (0, ParamRow::mono), 0);
    EXPECT_EQ (data.dirty[0][unitItem], 0);

    PeerMouse::release (window, monoButton);
    EXPECT_EQ (value (0, ParamRow::mono), 1);

    // Released elsewhere, a press is no click.
    PeerMouse::press (window, monoButton);
    PeerMouse::release (window, { 150, 20 });
    EXPECT_EQ (value (0, ParamRow::mono), 1);
}

TEST_F (UnitPanel, CommandButtonsLeaveTheLastCommandAndRaiseNoFlag)
{
    const int rack = 2;
    data.selectedRack = rack;

    click (lockControlsButton);
    EXPECT_EQ (data.unitCommand, 1);

    click (lockControlsButton);
    click (setButton);
    EXPECT_EQ (data.unitCommand, 2) << "the last click wins";

    // Row 93 puts the second set button in the first one's place; it sends the same command.
    ASSERT_TRUE (soon ([&] { return buttonAt (setButton)->row == ParamRow::set; }));
    block (rack).values[ParamRow::netAudio2] = 1;
    ASSERT_TRUE (soon ([&] { return buttonAt (setButton)->row == ParamRow::setAlt; }));

    data.unitCommand = 0;
    click (setButton);
    EXPECT_EQ (data.unitCommand, 2);

    block (rack).values[ParamRow::netAudio2] = 0;
    EXPECT_TRUE (soon ([&] { return buttonAt (setButton)->row == ParamRow::set; }));

    for (int item = 0; item < RackData::numItems; ++item)
        EXPECT_EQ (data.dirty[rack][(size_t) item], 0) << item;
}

TEST_F (UnitPanel, WhereControlsOverlapTheOneAboveTakesTheClick)
{
    const int rack = 4;
    data.selectedRack = rack;

    click ({ 90, 70 });    // the link lamp over the lock lamp's right-hand part
    EXPECT_EQ (value (rack, ParamRow::comms), 0);
    EXPECT_EQ (value (rack, ParamRow::adat), 0);
    EXPECT_EQ (data.dirty[rack][unitItem], 0);

    click ({ 32, 130 });   // the matrix over the Mono button
    EXPECT_EQ (value (rack, ParamRow::hpLevel), 1);
    EXPECT_EQ (value (rack, ParamRow::mono), 0);
}

TEST_F (UnitPanel, WithNoRackSelectedOnlyTheLockLampActsOnTheScratchBlock)
{
    for (auto at : { powerButton, lockControlsButton, setButton, monoButton, headphoneSourceButton,
                     matrixOrigin + Point (5, 5), matrixOrigin + Point (40, 20) })
        click (at);

    for (int row = numChannelRows; row < numParams; ++row)
        EXPECT_EQ (value (RackData::noRack, row), 0) << row;

    EXPECT_EQ (data.unitCommand, 0);
    EXPECT_EQ (data.dirty[RackData::noRack][unitItem], 0);

    const auto lit = image11.load(), unlit = image9.load();

    click (lockLamp);
    EXPECT_EQ (value (RackData::noRack, ParamRow::comms), 1);
    EXPECT_TRUE (soon ([&] { return sameImage (shown (lockLampFace), lit); }));

    click (lockLamp);
    EXPECT_EQ (value (RackData::noRack, ParamRow::comms), 0);
    EXPECT_TRUE (soon ([&] { return sameImage (shown (lockLampFace), unlit); }));

    // A selected rack shows its own lock state.
    block (5).values[ParamRow::comms] = 1;
    data.selectedRack = 5;
    EXPECT_TRUE (soon ([&] { return sameImage (shown (lockLampFace), lit); }));
}

TEST_F (UnitPanel, FirstTickRewritesEveryDisplayAndLaterTicksOnlyWhatChanged)
{
    // Installed before the first tick, which comes 66 ms after the panel was shown.
    std::vector<RepaintCounter*> counters;

    for (int i = MasterScreen::numButtons; i < panel.getNumChildComponents(); ++i)
        counters.push_back (&RepaintCounter::watch (*panel.getChildComponent (i)));

    ASSERT_EQ (counters.size(), (size_t) MasterScreen::numDisplays);
    const auto counts = [&]
    {
        std::vector<int> result;

        for (auto* c : counters)
            result.push_back (c->count());

        return result;
    };

    ASSERT_TRUE (soon ([&] { auto c = counts(); return std::all_of (c.begin(), c.end(), [] (int n) { return n > 0; }); }))
        << "the first tick repaints every display, although all values are 0";

    const auto afterFirst = counts();
    block (RackData::noRack).values[ParamRow::sampleRate] = -1;    // shown as 0, as before
    runMessageLoop (400);
    EXPECT_EQ (counts(), afterFirst);

    // A change of the selected rack reaches the displays that differ, and only those.
    block (2).values[ParamRow::sync] = 1;
    block (2).values[ParamRow::sampleRate] = 70000;                // shown as 0, as before
    data.selectedRack = 2;
    ASSERT_TRUE (soon ([&] { return displayAt ({ 5, 65 }).getLevel() == 1; }));
    runMessageLoop (200);

    auto expected = afterFirst;
    expected[1] += 1;    // the sync lamp
    EXPECT_EQ (counts(), expected);
}

TEST_F (UnitPanel, OutOfRangeValuesShowAsZeroAndAValueWithoutAnImageDrawsNothing)
{
    const int rack = 7;
    data.selectedRack = rack;
    auto& v = block (rack).values;

    // Every row read is given one value at once, and the panel is painted when the poll has
    // shown it: when a marker lamp of another row shows the marker's new state. The USB lamp is
    // the marker of the others, the Dante lamp the USB lamp's.
    const auto showRows = [&] (const std::vector<int>& rows, int newValue)
    {
        const bool usbShown = rows.size() == 1 && rows[0] == ParamRow::usb;
        const int markerRow = usbShown ? ParamRow::dante : ParamRow::usb;
        const Point markerLamp = usbShown ? Point (40, 65) : Point (25, 65);
        const int marker = displayAt (markerLamp).getLevel() == 0 ? 1 : 0;

        for (auto row : rows)
            v[(size_t) row] = newValue;

        v[(size_t) markerRow] = marker;
        EXPECT_TRUE (soon ([&] { return displayAt (markerLamp).getLevel() == marker; }));
        return PixelTools::paint (panel);
    };

    enum Kind { lampRow, singleLamp, matrix, button };
    struct Control { int row; Area area; Kind kind; };
    const Control controls[] {
        { ParamRow::sampleRate, { 2, 41, 102, 16 },  lampRow },    // clear of the Power button below
        { ParamRow::sync,       { 2, 62, 17, 17 },   lampRow },
        { ParamRow::dante,      { 36, 62, 17, 17 },  lampRow },
        { ParamRow::netAudio2,  { 53, 62, 17, 17 },  lampRow },
        { ParamRow::comms,      lockLampFace,        singleLamp },
        { ParamRow::adat,       { 87, 62, 17, 17 },  singleLamp },
        { ParamRow::hpLevel,    { 34, 118, 44, 35 }, matrix },    // clear of the Mono button below
        { ParamRow::power,      { 35, 8, 33, 32 },   button },
        { ParamRow::lock,       { 23, 84, 33, 33 },  button },
        { ParamRow::setAlt,     { 54, 84, 33, 33 },  button },    // shown in place of "set" while row 93 is not 0
        { ParamRow::mono,       { 1, 118, 29, 33 },  button },
        { ParamRow::hpSource,   { 65, 162, 46, 46 }, button },
        { ParamRow::usb,        { 19, 62, 17, 17 },  lampRow },
    };

    std::vector<int> rows { ParamRow::set };    // hidden behind its twin here, but read
    for (auto& control : controls)
        if (control.row != ParamRow::usb)
            rows.push_back (control.row);

    const std::vector<int> usbRow { ParamRow::usb };
    const auto allOff = showRows (rows, 0), allOn = showRows (rows, 1), usbOff = showRows (usbRow, 0);

    for (const int extreme : { -128, -1, 7, 65536 })
    {
        const auto withExtreme = showRows (rows, extreme), usbWithExtreme = showRows (usbRow, extreme);
        const bool inRange = extreme >= 0 && extreme <= 65535;

        for (const auto& control : controls)
        {
            const bool isUsb = control.row == ParamRow::usb;
            const auto shown = (isUsb ? usbWithExtreme : withExtreme).getClippedImage (control.area);
            const auto label = juce::String (control.row) + " at " + juce::String (extreme);

            if (control.kind == matrix && inRange)
                continue;    // 7 is a routing like any other

            const auto& standsFor = control.kind == button ? allOn : (isUsb ? usbOff : allOff);
            const bool drawsNothing = control.kind == singleLamp && inRange;    // there is no image 7
            EXPECT_TRUE (drawsNothing ? PixelTools::isTransparent (shown)
                                      : sameImage (shown, standsFor.getClippedImage (control.area))) << label;
        }
    }
}
