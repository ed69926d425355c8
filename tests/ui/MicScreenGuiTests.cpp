/*
 * Drives the channel panel by mouse, wheel and keys and compares three things: the values stored
 * for the selected rack, the dirty flags raised for sending, and what the knobs, lamps and
 * readouts show. The tests write straight into the shared state, which raises no flag, and then
 * wait for the panel's refresh timer to carry the values to the controls. Input goes the other
 * way: a control's handler stores the value and raises the channel's flag. Most tests therefore
 * select a rack, set values, wait for a tick, act, and compare the whole list of raised flags, so
 * a stray flag fails too.
 */
#include "helpers/BusyOnKeyDown.h"
#include "helpers/DisplayKeys.h"
#include "helpers/MainScreenWindow.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PeerMouse.h"
#include "ui/MicScreen.h"

#include <atomic>
#include <climits>
#include <thread>

// The channel panel inside the real main screen on the test display. Clicks and drags go
// through the window's peer; what the panel stores is read from the shared state, what it
// shows from its controls.

namespace
{
    // Added to a y position inside the panel to get one in the main screen; the panel starts at x
    // 0, so x needs no offset.
    constexpr int panelTop = MainScreen::backgroundTop;
    constexpr int strip = MicScreen::stripWidth;
    constexpr int rack = 0;

    // The order is the button's offset within its channel: button index = channel *
    // buttonsPerChannel + slot. The tables of positions and value rows in the tests below are
    // indexed by it as well, so they must be kept in the same order.
    enum Slot { phantomSlot, padSlot, lowZSlot, phaseSlot, frontSlot, filterSlot };

    /** What a gain knob and its readout show. */
    struct Shown
    {
        // The knob's place in its range, from 0 to 1, not the stored step.
        double position;
        // The gain's size in two digits; its sign is in the glyph.
        const char* text;
        // 1 for a gain of zero or more, 0 for a negative one.
        int glyph;
    };

    class ChannelPanel : public MessageLoopTest
    {
    protected:
        // Must stay the first member: panel and data are references obtained from it, and members
        // are initialised in the order of their declaration.
        MainScreenWindow screen;
        MicScreen& panel = screen.find<MicScreen>();
        RackData& data = screen.rackData();

        // Looks through the main screen but accepts direct children of this panel alone, so a
        // control of the same class elsewhere in the screen, whose index may be equal, is not
        // taken for one of these.
        template <typename Child, typename Match>
        Child& child (Match match) const
        {
            return screen.find<Child> ([&] (const Child& c) { return c.getParentComponent() == &panel && match (c); });
        }

        Knob& knob (int kind, int channel) const
        {
            // Knobs are numbered kind by kind: with eight channels, the line knob (kind 1) of
            // channel 4 has index 12.
            return child<Knob> ([&] (const Knob& k) { return k.index == kind * numChannels + channel; });
        }

        ButtonLit& button (int channel, Slot slot) const
        {
            return child<ButtonLit> ([&] (const ButtonLit& b) { return b.index == channel * MicScreen::buttonsPerChannel + slot; });
        }

        KMTBrivexDisplay& readout (int channel) const
        {
            return child<KMTBrivexDisplay> ([&] (const KMTBrivexDisplay& d) { return d.channelIndex == channel; });
        }

        // Displays are found by position. The points passed in below are the displays' top-left
        // corners, which contains() counts as inside.
        ledMeter& meterAt (juce::Point<int> inPanel) const
        {
            return child<ledMeter> ([&] (const ledMeter& m) { return m.getBounds().contains (inPanel); });
        }

        ledMeter& channelLamp (int c) const          { return meterAt ({ 171 + strip * c, 6 }); }
        ledMeter& inputSelectDisplay (int c) const   { return meterAt ({ 138 + strip * c, 102 }); }
        ledMeter& inputIndicator (int c) const       { return meterAt ({ 82 + strip * c, 132 }); }

        // Returns the live value that the panel reads, not a copy. Writing through it raises no
        // dirty flag, so flags seen later come from the panel's own handlers.
        SharedValue& value (int row, int slot = rack) const
        {
            return data.racks[(std::size_t) slot].values[(std::size_t) row];
        }

        juce::Point<int> onScreen (const juce::Component& c) const    { return screen.centreOf (c); }

        /** Moves the display's real pointer to a point of the main screen and then, if given,
            presses or releases its button there. Holds go this way: a button held for a while
            takes its hover state from the real pointer. */
        void realPointer (juce::Point<int> at, const juce::StringArray& then = {})
        {
            // The external tool moves the pointer of the whole display, so it needs desktop
            // coordinates rather than those of the window.
            const auto global = screen.window.localPointToGlobal (at);
            juce::StringArray command { "xdotool", "mousemove", juce::String (global.x), juce::String (global.y) };
            command.addArray (then);
            juce::ChildProcess xdotool;
            // A failed assertion here leaves this helper alone; the calling test goes on and fails
            // at its next wait. The same holds for forcedTick() and tick().
            ASSERT_TRUE (xdotool.start (command));
            xdotool.waitForProcessToFinish (5000);
        }

        const juce::StringArray down { "mousedown", "1" }, up { "mouseup", "1" };

        void clickDisplay (int channel, int x)
        {
            // x counts from the display's left edge. The display covers y 102 to 116 of the panel,
            // so 108 lies inside it.
            PeerMouse::click (screen.window, { 138 + strip * channel + x, panelTop + 108 });
        }

        void select (int slot)
        {
            // Waits for the redraw as well, so that on return the controls already show the new
            // slot's values.
            data.selectedRack = slot;
            forcedTick();
        }

        /** Asks for a full redraw and waits for the tick that does it. */
        void forcedTick()
        {
            // The tick resets the request to 0, and that is the sign that it ran.
            data.refreshViews = 1;
            ASSERT_TRUE (runMessageLoopUntil ([&] { return data.refreshViews == 0; }, 2000));
        }

        /** Waits for an ordinary tick: the filter switch of the last channel serves as a marker,
            flipped and put back, each change shown by the tick that follows it. */
        void tick()
        {
            // The marker must lie in the block on show, or its change would never reach the
            // button.
            const auto slot = data.selectedRack.load();
            auto& marker = value (ParamRow::filter + 7, slot);
            const auto before = marker.load();

            // Two changes are needed so that the switch really has to move, whatever it showed,
            // and the stored value ends as it began: from 0 it goes to 1 and back to 0, from 5 to
            // 0 and back to 5. Since the marker belongs to channel 7, the tests that call this
            // mostly work on channels 0 to 6.
            for (const auto shown : { before == 0 ? 1 : 0, before })
            {
                marker = shown;
                ASSERT_TRUE (runMessageLoopUntil ([&] { return button (7, filterSlot).getToggleState() == (shown != 0); }, 2000));
            }
        }

        void clearDirty()
        {
            for (auto& slot : data.dirty)
                for (auto& flag : slot)
                    flag = 0;
        }

        /** The dirty flags that are raised, as slot * 9 + item. */
        std::vector<int> raisedDirty() const
        {
            // The result is in rising order and covers all slots, so comparing it with a single
            // expected entry also proves that no other flag went up.
            std::vector<int> raised;

            for (int s = 0; s < RackData::numSlots; ++s)
                for (int item = 0; item < RackData::numItems; ++item)
                    if (data.dirty[(std::size_t) s][(std::size_t) item] != 0)
                        raised.push_back (s * RackData::numItems + item);

            return raised;
        }

        void expectShown (int kind, int c, Shown shown, const std::string& what)
        {
            EXPECT_NEAR (knob (kind, c).getValue(), shown.position, 1e-6) << what;
            EXPECT_TRUE (readout (c).isVisible()) << what;
            EXPECT_EQ (readout (c).getText(), shown.text) << what;
            EXPECT_EQ (readout (c).unitGlyph, shown.glyph) << what;
        }
    };

    // With nine items to a slot, item 2 of slot 3 is 29.
    std::vector<int> dirtyAt (int slot, int item)    { return { slot * RackData::numItems + item }; }
}

TEST_F (ChannelPanel, ControlsLieInTheirStripsAtTheSizeOfTheirImages)
{
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 30, 1000, 217));

    for (int c = 0; c < numChannels; ++c)
    {
        const auto x = strip * c;

        // The three knobs of a channel lie on the same spot; the input select decides which of
        // them is visible.
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ (knob (kind, c).getBounds(), juce::Rectangle<int> (107 + x, 14, 76, 76));

        EXPECT_EQ (readout (c).getBounds(), juce::Rectangle<int> (75 + x, 96, 76, 76));
        EXPECT_EQ (channelLamp (c).getBounds(), juce::Rectangle<int> (171 + x, 6, 15, 15));
        EXPECT_EQ (inputSelectDisplay (c).getBounds(), juce::Rectangle<int> (138 + x, 102, 55, 15));
        EXPECT_EQ (inputIndicator (c).getBounds(), juce::Rectangle<int> (82 + x, 132, 60, 86));

        // In the order of Slot: three buttons to the left of the knob, three below it.
        const juce::Point<int> slots[] { { 69, 6 }, { 69, 33 }, { 69, 60 }, { 146, 118 }, { 146, 145 }, { 146, 172 } };

        for (int s = 0; s < MicScreen::buttonsPerChannel; ++s)
            EXPECT_EQ (button (c, (Slot) s).getBounds(), juce::Rectangle<int> (slots[s].x + x, slots[s].y, 33, 33));
    }

    for (auto* c : panel.getChildren())
        EXPECT_LT (c->getX(), panel.getWidth()) << c->getName();

    // Channels count from 0 in the code and from 1 in the texts; the blank at the end belongs to
    // the name.
    EXPECT_EQ (button (2, phaseSlot).getName(), "Phase Ch3 ");
    EXPECT_EQ (knob (1, 4).getTooltip(), "Line Gain Ch5");
}

TEST_F (ChannelPanel, WithNoRackSelectedTheStripsShowNothingAndEveryActionIsIgnored)
{
    // No rack has been selected yet, so this redraw shows the state without one.
    forcedTick();

    for (int c = 0; c < numChannels; ++c)
    {
        EXPECT_TRUE (knob (0, c).isVisible());
        EXPECT_FALSE (knob (1, c).isVisible());
        EXPECT_FALSE (knob (2, c).isVisible());
        EXPECT_EQ (knob (0, c).getValue(), 0.0);
        EXPECT_FALSE (readout (c).isVisible());
        EXPECT_FALSE (inputSelectDisplay (c).isVisible());
        EXPECT_EQ (channelLamp (c).getLevel(), 0);
        EXPECT_EQ (inputIndicator (c).getLevel(), 3);

        for (int s = 0; s < MicScreen::buttonsPerChannel; ++s)
            EXPECT_FALSE (button (c, (Slot) s).getToggleState());
    }

    // What the panel finds (the settings file may have given a rack its lock state).
    std::vector<int> before;

    // Stored slot by slot, numParams rows each; the comparison further down finds a value again at
    // s * numParams + row.
    for (int s = 0; s < RackData::numSlots; ++s)
        for (int row = 0; row < numParams; ++row)
            before.push_back (value (row, s));

    for (int c = 0; c < numChannels; ++c)
    {
        for (int s = 0; s < MicScreen::buttonsPerChannel; ++s)
            PeerMouse::click (screen.window, onScreen (button (c, (Slot) s)));

        clickDisplay (c, 40);
        // A pull of 200 pixels upwards would turn the knob well away from 0 if a rack were
        // selected.
        PeerMouse::drag (screen.window, onScreen (knob (0, c)), onScreen (knob (0, c)) - juce::Point<int> (0, 200));
    }

    // The hold still fires without a rack and marks the coming release to be swallowed. Waiting
    // for the mark before letting go makes sure that this is a hold and not a short click.
    realPointer (onScreen (button (1, phaseSlot)), down);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return data.clickSwallow[1] == 1; }, 2000));
    realPointer (onScreen (button (1, phaseSlot)), up);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return data.clickSwallow[1] == 0; }, 2000)) << "the release is swallowed";

    for (int s = 0; s < RackData::numSlots; ++s)
        for (int row = 0; row < numParams; ++row)
            EXPECT_EQ (value (row, s), before[(std::size_t) (s * numParams + row)]) << "slot " << s << " row " << row;

    EXPECT_TRUE (raisedDirty().empty());

    // The next click with a rack selected steps the input select as usual.
    select (rack);
    // A swallow mark left behind by the hold would eat this click and leave the input select at 0.
    PeerMouse::click (screen.window, onScreen (button (1, phaseSlot)));
    EXPECT_EQ (value (ParamRow::inputSelect + 1), 1);
}

TEST_F (ChannelPanel, AKnobTurnStoresTheStepOfItsPositionAndIsNotEchoed)
{
    select (rack);

    struct Case { int pixelsUp; int steps[3]; Shown shown[3]; };
    // The cases run in order, each starting where the last one left the knob. From the bottom, 175
    // pixels give 0.5, so 350 pixels cover the range. Another 7 pixels add 0.02: at 0.52 the
    // microphone knob has step 26 of 50, the line knob 20.8, rounded to 21 of 40, and the DI knob
    // 15.6, rounded to 16 of 30. The readout adds 20, -20 or 30 to the step, so line step 21 reads
    // "01".
    const Case cases[] {
        { +400, { 50, 40, 30 }, { { 1.0, "70", 1 }, { 1.0, "20", 1 }, { 1.0, "60", 1 } } },
        { -400, {  0,  0,  0 }, { { 0.0, "20", 1 }, { 0.0, "20", 0 }, { 0.0, "30", 1 } } },
        { +175, { 25, 20, 15 }, { { 0.5, "45", 1 }, { 0.5, "00", 1 }, { 0.5, "45", 1 } } },
        {   +7, { 26, 21, 16 }, { { 0.52, "46", 1 }, { 0.525, "01", 1 }, { 16.0 / 30, "46", 1 } } },
    };

    for (int kind = 0; kind < 3; ++kind)
    {
        // Channels 0, 3 and 6, one for each kind, so no kind inherits values from another and
        // channel 7 stays free for tick().
        const auto c = 3 * kind;
        value (ParamRow::inputSelect + c) = kind;
        tick();

        for (const auto& k : cases)
        {
            const auto what = "kind " + std::to_string (kind) + ", " + std::to_string (k.pixelsUp) + " pixels";
            clearDirty();
            const auto centre = onScreen (knob (kind, c));
            PeerMouse::drag (screen.window, centre, centre - juce::Point<int> (0, k.pixelsUp));

            // The gain rows come first in the block, in the order of the kinds, so this index
            // finds the gain of any kind.
            EXPECT_EQ (value (kind * numChannels + c), k.steps[kind]) << what;
            EXPECT_EQ (raisedDirty(), dirtyAt (rack, c)) << what;

            // The tick sets the knob from the stored step. If that counted as a turn by the user,
            // it would raise the flag again, and the checks below would see it.
            clearDirty();
            tick();
            expectShown (kind, c, k.shown[kind], what);
            EXPECT_EQ (value (kind * numChannels + c), k.steps[kind]) << what << ": nothing written back";
            EXPECT_TRUE (raisedDirty().empty()) << what << ": nothing sent again";
        }
    }
}

TEST_F (ChannelPanel, SwitchClicksToggleOrFollowTheInputSelect)
{
    select (rack);

    struct Case { Slot slot; int inputSelect; int before; int after; };
    // Phantom and low Z toggle with input 0 and are forced off with the others. Front is forced on
    // with input 2 and toggles otherwise. Pad and filter toggle with any input. A stored 5 counts
    // as on and goes to 0, while -3 counts as off and goes to 1.
    const Case cases[] {
        { phantomSlot, 0, 0, 1 }, { phantomSlot, 0, 1, 0 }, { phantomSlot, 1, 0, 0 }, { phantomSlot, 2, 1, 0 },
        { lowZSlot,    0, 0, 1 }, { lowZSlot,    2, 0, 0 }, { lowZSlot,    1, 1, 0 },
        { padSlot,     2, 0, 1 }, { padSlot,     0, 1, 0 }, { padSlot,     1, 5, 0 }, { padSlot, 0, -3, 1 },
        { filterSlot,  1, 0, 1 }, { filterSlot,  2, 1, 0 },
        { frontSlot,   2, 1, 1 }, { frontSlot,   2, 0, 1 }, { frontSlot,   0, 1, 0 }, { frontSlot, 1, 0, 1 },
    };
    // Indexed by Slot, so it must keep that order.
    const int families[] { ParamRow::phantom, ParamRow::pad, ParamRow::lowZ, ParamRow::phase, ParamRow::front, ParamRow::filter };

    int i = 0;

    for (const auto& k : cases)
    {
        const auto c = i++ % 7;
        const auto row = families[k.slot] + c;
        value (ParamRow::inputSelect + c) = k.inputSelect;
        value (row) = k.before;
        // Lowered after the set-up and just before the click, so what is raised afterwards is the
        // click's doing.
        clearDirty();

        PeerMouse::click (screen.window, onScreen (button (c, k.slot)));

        const auto what = "case " + std::to_string (i);
        EXPECT_EQ (value (row), k.after) << what;
        EXPECT_EQ (value (ParamRow::inputSelect + c), k.inputSelect) << what;
        EXPECT_EQ (raisedDirty(), dirtyAt (rack, c)) << what << ": marked even when unchanged";
    }
}

TEST_F (ChannelPanel, PhaseClicksAndDisplayClicksSelectTheInputWithItsConsequences)
{
    select (rack);

    // Input select, phantom, low Z, front before and after.
    struct State { int inputSelect, phantom, lowZ, front; };
    struct Case { State before; State after; };
    // A phase click steps the input select 0, 1, 2 and back to 0; values outside that range, such
    // as 7 or -128, also go to 0. Arriving at 1 or 2 switches phantom and low Z off, and arriving
    // at 2 switches front on. Going back to 0 restores nothing: front stays on in the third case,
    // and phantom and low Z keep what they had in the fifth.
    const Case phaseClicks[] {
        { { 0, 1, 1, 0 }, { 1, 0, 0, 0 } },
        { { 1, 0, 0, 0 }, { 2, 0, 0, 1 } },
        { { 2, 0, 0, 1 }, { 0, 0, 0, 1 } },
        { { 0, 1, 0, 1 }, { 1, 0, 0, 1 } },
        { { 7, 1, 1, 0 }, { 0, 1, 1, 0 } },
        { { -128, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };

    // Phase is set to 0 here so that expectState() can tell whether a click has touched it.
    const auto set = [&] (int c, State s)
    {
        value (ParamRow::inputSelect + c) = s.inputSelect;
        value (ParamRow::phantom + c) = s.phantom;
        value (ParamRow::lowZ + c) = s.lowZ;
        value (ParamRow::front + c) = s.front;
        value (ParamRow::phase + c) = 0;
        clearDirty();
    };

    const auto expectState = [&] (int c, State s, const std::string& what)
    {
        EXPECT_EQ (value (ParamRow::inputSelect + c), s.inputSelect) << what;
        EXPECT_EQ (value (ParamRow::phantom + c), s.phantom) << what;
        EXPECT_EQ (value (ParamRow::lowZ + c), s.lowZ) << what;
        EXPECT_EQ (value (ParamRow::front + c), s.front) << what;
        EXPECT_EQ (value (ParamRow::phase + c), 0) << what << ": a click leaves the phase alone";
        EXPECT_EQ (raisedDirty(), dirtyAt (rack, c)) << what;
    };

    int i = 0;

    for (const auto& k : phaseClicks)
    {
        const auto c = i++ % 7;
        set (c, k.before);
        PeerMouse::click (screen.window, onScreen (button (c, phaseSlot)));
        expectState (c, k.after, "phase click " + std::to_string (i));
    }

    // A click on the display picks the input by 18-pixel zones, up to its last pixel column,
    // in every strip (the next strip's readout lies over the last columns).
    struct Zone { int x; int inputSelect; };
    // Both edges of each zone are tried. By division, column 54 would give 54 / 18 = 3, but it
    // must still pick input 2.
    const Zone zones[] { { 0, 0 }, { 17, 0 }, { 18, 1 }, { 35, 1 }, { 36, 2 }, { 53, 2 }, { 54, 2 } };
    tick();

    for (int c = 0; c < numChannels; ++c)
    {
        // A copy, because x is cut below for the last strip and the table must stay as it is for
        // the others.
        for (auto zone : zones)
        {
            // The last strip's display reaches 5 pixels past the panel, where its clicks miss it.
            zone.x = juce::jmin (zone.x, panel.getWidth() - 1 - inputSelectDisplay (c).getX());
            const auto what = "channel " + std::to_string (c) + ", x " + std::to_string (zone.x);
            // Starts from another input than the one to be picked, with phantom and low Z on and
            // front off, so that each consequence is visible: a click at x 36 must turn { 0, 1, 1,
            // 0 } into { 2, 0, 0, 1 }.
            set (c, { zone.inputSelect == 0 ? 1 : 0, 1, 1, 0 });
            clickDisplay (c, zone.x);

            const auto microphone = zone.inputSelect == 0;
            expectState (c, { zone.inputSelect, microphone ? 1 : 0, microphone ? 1 : 0, zone.inputSelect == 2 ? 1 : 0 }, what);
        }
    }
}

TEST_F (ChannelPanel, HoldingPhaseSwitchesThePhaseOnceAndItsReleaseChangesNothing)
{
    select (rack);
    const int c = 2;
    const auto& phase = button (c, phaseSlot);

    // These wait on the button's own state, because the moves of the real pointer arrive some time
    // after the call that makes them.
    const auto pressed = [&] { return phase.getState() == juce::Button::buttonDown; };
    const auto released = [&] { return phase.getState() != juce::Button::buttonDown; };

    realPointer (onScreen (phase), down);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return value (ParamRow::phase + c) == 1; }, 2000));
    EXPECT_EQ (raisedDirty(), dirtyAt (rack, c));

    // The button is 33 pixels high, so 60 below its centre is well outside. The mouse button stays
    // down all the while.
    realPointer (onScreen (phase) + juce::Point<int> (0, 60));
    ASSERT_TRUE (runMessageLoopUntil (released, 2000));
    realPointer (onScreen (phase));
    ASSERT_TRUE (runMessageLoopUntil (pressed, 2000));
    // Time for a second switch to happen; it would take the phase back to 0.
    runMessageLoop (700);
    EXPECT_EQ (value (ParamRow::phase + c), 1) << "once per hold, also when the pointer left the button meanwhile";

    realPointer (onScreen (phase), up);
    // The mark falls when the release is handled, so the input select can be checked after it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return data.clickSwallow[c] == 0; }, 2000)) << "the release is swallowed";
    EXPECT_EQ (value (ParamRow::inputSelect + c), 0);

    // A short click steps the input select and leaves the phase.
    PeerMouse::click (screen.window, onScreen (phase));
    EXPECT_EQ (value (ParamRow::inputSelect + c), 1);
    EXPECT_EQ (value (ParamRow::phase + c), 1);

    // A hold whose release misses the button does not cost the next click.
    realPointer (onScreen (phase), down);
    // The second hold switches the phase back from 1 to 0.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return value (ParamRow::phase + c) == 0; }, 2000));
    realPointer (onScreen (phase) + juce::Point<int> (0, 60), up);
    // Waits until the button has seen the release outside; before that, the next click could meet
    // a button that is still held.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return phase.getState() == juce::Button::buttonNormal; }, 2000));
    EXPECT_EQ (value (ParamRow::inputSelect + c), 1);

    PeerMouse::click (screen.window, onScreen (phase));
    EXPECT_EQ (value (ParamRow::inputSelect + c), 2);
    EXPECT_EQ (value (ParamRow::phase + c), 0);
}

TEST_F (ChannelPanel, AReportedValueMovesTheKnobAndRewritesTheReadoutInTheNextTick)
{
    select (rack);

    struct Case { int kind; int gain; Shown shown; };
    // The stored step is limited to 0 to 50, 40 or 30 by kind, and the position is step / limit.
    // The readout adds 20, -20 or 30: line step 15 stands at 15 / 40 = 0.375 and has the gain -5,
    // shown as "05" with glyph 0. Line step 99 is limited to 40 and shows "20".
    const Case cases[] {
        { 0, 0,    { 0.0,   "20", 1 } },
        { 0, 50,   { 1.0,   "70", 1 } },
        { 0, 37,   { 0.74,  "57", 1 } },
        { 0, 60,   { 1.0,   "70", 1 } },
        { 0, -5,   { 0.0,   "20", 1 } },
        { 1, 20,   { 0.5,   "00", 1 } },
        { 1, 15,   { 0.375, "05", 0 } },
        { 1, 25,   { 0.625, "05", 1 } },
        { 1, 0,    { 0.0,   "20", 0 } },
        { 1, 99,   { 1.0,   "20", 1 } },
        { 2, 30,   { 1.0,   "60", 1 } },
        { 2, -128, { 0.0,   "30", 1 } },
    };

    int i = 0;

    for (const auto& k : cases)
    {
        // Channel 7 is left out because tick() uses it as its marker.
        const auto c = i++ % 7;
        value (ParamRow::inputSelect + c) = k.kind;
        value (k.kind * numChannels + c) = k.gain;
        tick();

        const auto what = "case " + std::to_string (i);
        expectShown (k.kind, c, k.shown, what);

        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ (knob (kind, c).isVisible(), kind == k.kind) << what;
    }

    // A new input select shows the other knob and rewrites the readout, even where the new
    // knob stands where the old one stood.
    value (ParamRow::micGain + 6) = 25;
    value (ParamRow::lineGain + 6) = 20;
    value (ParamRow::inputSelect + 6) = 0;
    tick();
    expectShown (0, 6, { 0.5, "45", 1 }, "microphone");
    value (ParamRow::inputSelect + 6) = 1;
    tick();
    expectShown (1, 6, { 0.5, "00", 1 }, "line");
    EXPECT_TRUE (raisedDirty().empty());
}

TEST_F (ChannelPanel, SwitchesLampsAndCablesShowTheStoredStateOfTheSelectedRack)
{
    // The rack threads begin their passes 3 s after the screen was built and from then on clear
    // the lamps of every slot without a unit; a slot whose unit has no address they leave alone.
    for (const auto slot : { rack, 3 })
        data.unitOfRack[(std::size_t) slot] = slot;

    select (rack);

    struct Case { int front; int inputSelect; int cable; int displayLevel; };
    // The cable level is the input select while front is not 0 and the input is valid, and 3
    // otherwise. The display level is the input select + 1, or 0 for an invalid input: { 1, 2 }
    // gives 2 and 3, { 5, 7 } gives 3 and 0.
    const Case cases[] {
        { 0, 0, 3, 1 }, { 0, 2, 3, 3 }, { 1, 0, 0, 1 }, { 1, 1, 1, 2 }, { 1, 2, 2, 3 }, { 1, -1, 3, 0 }, { 5, 7, 3, 0 },
    };

    for (int c = 0; c < 7; ++c)
    {
        const auto& k = cases[c];
        value (ParamRow::front + c) = k.front;
        value (ParamRow::inputSelect + c) = k.inputSelect;
        // Patterns that differ between neighbouring channels, so a control reading the wrong
        // channel shows up.
        value (ParamRow::pad + c) = c % 2;
        data.indicators[rack][(std::size_t) c] = (std::uint8_t) (c % 3);
    }

    tick();

    for (int c = 0; c < 7; ++c)
    {
        const auto& k = cases[c];
        EXPECT_EQ (inputIndicator (c).getLevel(), cases[c].cable) << "channel " << c;
        EXPECT_EQ (inputSelectDisplay (c).getLevel(), k.displayLevel) << "channel " << c;
        EXPECT_TRUE (inputSelectDisplay (c).isVisible());
        EXPECT_EQ (channelLamp (c).getLevel(), c % 3) << "channel " << c;
        EXPECT_EQ (button (c, padSlot).getToggleState(), c % 2 == 1) << "channel " << c;
        EXPECT_EQ (button (c, frontSlot).getToggleState(), k.front != 0) << "channel " << c;
    }

    // Another rack: every control is redrawn from its block.
    value (ParamRow::phantom + 0, 3) = 1;
    value (ParamRow::micGain + 0, 3) = 10;
    data.indicators[3][0] = 2;
    select (3);

    EXPECT_TRUE (button (0, phantomSlot).getToggleState());
    // Channel 1 has its pad on and its lamp at 1 in the first rack; seeing both off proves that
    // this rack's block is read.
    EXPECT_FALSE (button (1, padSlot).getToggleState());
    EXPECT_EQ (channelLamp (0).getLevel(), 2);
    EXPECT_EQ (channelLamp (1).getLevel(), 0);
    EXPECT_EQ (inputIndicator (0).getLevel(), 3);
    expectShown (0, 0, { 0.2, "30", 1 }, "rack 3");
    expectShown (0, 1, { 0.0, "20", 1 }, "rack 3");
}

TEST_F (ChannelPanel, NoStoredValueTakesAControlOutsideItsImagesOrItsRange)
{
    select (rack);

    // A unit reports any signed byte, and nothing stops a wider value: every row that the
    // refresh reads gets each extreme in turn, first with the input select valid and the gains
    // extreme, then with the input select extreme too.
    const int extremes[] { -128, -1, 3, 51, 127, INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX };
    // What each kind adds to its step to get the gain: microphone, line, DI.
    const int offsets[] { 20, -20, 30 };

    for (const auto extreme : extremes)
    {
        for (int kind = 0; kind < 3; ++kind)
        {
            const auto what = "value " + std::to_string (extreme) + ", input " + std::to_string (kind);

            for (int row = 0; row < numChannelRows; ++row)
                value (row) = extreme;

            // The loop above has overwritten the input select too, so it is made valid again here.
            for (int c = 0; c < numChannels; ++c)
                value (ParamRow::inputSelect + c) = kind;

            forcedTick();

            const auto divisor = (int) MicScreen::gainDivisors[kind];
            // Limiting comes before the offset, which keeps the sum small even for INT_MAX. For
            // the value 3 on the line input, the step is 3, the gain -17, the text "17" and the
            // glyph 0.
            const auto step = juce::jlimit (0, divisor, extreme);
            const auto gain = step + offsets[kind];
            // Kept in a variable because Shown holds a bare pointer into it while the checks run.
            const auto text = juce::String (std::abs (gain) / 10) + juce::String (std::abs (gain) % 10);

            for (int c = 0; c < numChannels; ++c)
            {
                expectShown (kind, c, { (double) step / divisor, text.toRawUTF8(), gain >= 0 ? 1 : 0 }, what);
                EXPECT_EQ (inputSelectDisplay (c).getLevel(), kind + 1) << what;
                // The front rows hold the extreme as well, which is not 0, so the cable follows
                // the input kind.
                EXPECT_EQ (inputIndicator (c).getLevel(), kind) << what;
                EXPECT_TRUE (button (c, phantomSlot).getToggleState()) << what;
            }
        }

        const auto what = "input select " + std::to_string (extreme);

        for (int row = 0; row < numChannelRows; ++row)
            value (row) = extreme;

        forcedTick();

        for (int c = 0; c < numChannels; ++c)
        {
            for (int kind = 0; kind < 3; ++kind)
                EXPECT_FALSE (knob (kind, c).isVisible()) << what;

            EXPECT_FALSE (readout (c).isVisible()) << what << ": no knob, no gain";
            EXPECT_EQ (inputSelectDisplay (c).getLevel(), 0) << what << ": no lamp lit";
            EXPECT_EQ (inputIndicator (c).getLevel(), 3) << what << ": no cable";
        }

        // Paints the whole screen with the extreme values in place, so that drawing is exercised
        // and not just the refresh.
        const auto picture = screen.mainScreen->createComponentSnapshot (screen.mainScreen->getLocalBounds());
        EXPECT_TRUE (picture.isValid());
    }
}

TEST_F (ChannelPanel, ShiftMakesTheKnobsFollowThePointerAngle)
{
    select (rack);
    PeerMouse::click (screen.window, onScreen (knob (0, 0)));

    // The key is held down on the display itself, so it would outlast a test that ends early and
    // disturb later ones. The destructor runs on an early return too; it uses a plain if, since a
    // fatal assertion cannot return from a destructor.
    struct ReleaseShift
    {
        ~ReleaseShift()
        {
            juce::ChildProcess xdotool;

            if (xdotool.start (juce::StringArray { "xdotool", "keyup", "shift" }))
                xdotool.waitForProcessToFinish (5000);
        }
    } releaseShift;

    // Splits the running index back into kind and channel: 12 is kind 1, channel 4.
    const auto allKnobs = [&] (juce::Slider::SliderStyle style)
    {
        for (int i = 0; i < MicScreen::numKnobs; ++i)
            if (knob (i / numChannels, i % numChannels).getSliderStyle() != style)
                return false;

        return true;
    };

    EXPECT_TRUE (allKnobs (juce::Slider::RotaryVerticalDrag));

    for (const auto& [key, style] : { std::pair { "keydown", juce::Slider::Rotary },
                                      std::pair { "keyup", juce::Slider::RotaryVerticalDrag } })
    {
        juce::ChildProcess xdotool;
        ASSERT_TRUE (xdotool.start (juce::StringArray { "xdotool", key, "shift" }));
        xdotool.waitForProcessToFinish (5000);
        const auto expected = style;   // a structured binding cannot be captured before C++20
        EXPECT_TRUE (runMessageLoopUntil ([&] { return allKnobs (expected); }, 2000)) << key;
    }
}

TEST_F (ChannelPanel, AnIdleWindowWithARackSelectedPaintsNothing)
{
    select (rack);

    for (int c = 0; c < numChannels; ++c)
    {
        // Values other than the defaults, so knobs and readouts have been redrawn before the quiet
        // period starts.
        value (ParamRow::micGain + c) = 10 + c;
        value (ParamRow::phantom + c) = 1;
    }

    tick();

    // Also without the main screen's image cache, which hides a panel that asks for paints
    // while it paints.
    for (const auto buffered : { true, false })
    {
        screen.mainScreen->setBufferedToImage (buffered);
        screen.mainScreen->repaint();
        // Lets the paint asked for above finish before the count starts from 0.
        runMessageLoop (300);
        screen.window.paints = 0;

        runMessageLoop (2000);
        EXPECT_EQ (screen.window.paints, 0) << (buffered ? "buffered" : "unbuffered");
    }

    // The count does see the window paint when something changes.
    value (ParamRow::micGain + 3) = 40;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return screen.window.paints > 0; }, 2000));
}

TEST_F (ChannelPanel, APhasePressReleasedOutsideBeforeTheHoldTimeChangesNothing)
{
    select (rack);
    const int c = 4;
    const auto& phase = button (c, phaseSlot);
    clearDirty();

    // Press, slide off and release outside, all queued at once: the panel sees them together,
    // long before the hold time.
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    // Without this time the wait below could end at once: before the events arrive nothing is
    // dragged and the timer is not running, just as after it has fired.
    const auto pressesBefore = mouse.getLastMouseDownTime();
    const auto outside = screen.window.localPointToGlobal (onScreen (phase) + juce::Point<int> (0, 60));
    // A single command for all the steps, so no pause between them can grow into a hold.
    realPointer (onScreen (phase), { "mousedown", "1", "mousemove", juce::String (outside.x), juce::String (outside.y),
                                     "mouseup", "1" });

    // The hold timer runs from the press until it has fired.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return mouse.getLastMouseDownTime() != pressesBefore
                                                   && ! mouse.isDragging()
                                                   && ! panel.isTimerRunning (MicScreen::longPressTimer); }, 3000));
    EXPECT_EQ (value (ParamRow::phase + c), 0);
    EXPECT_EQ (value (ParamRow::inputSelect + c), 0) << "a release outside is no click";
    // The timer fires with the button already up, so it must leave no swallow mark behind.
    EXPECT_EQ ((int) data.clickSwallow[c], 0);
    EXPECT_TRUE (raisedDirty().empty());

    // The next click is not swallowed.
    PeerMouse::click (screen.window, onScreen (phase));
    EXPECT_EQ (value (ParamRow::inputSelect + c), 1);
    EXPECT_EQ (value (ParamRow::phase + c), 0);
}

TEST_F (ChannelPanel, EveryKeyStepIsStoredAndMarkedAlsoWhenARefreshTickIsQueuedBeforeIt)
{
    select (rack);
    const int c = 5;
    const auto row = ParamRow::lineGain + c;
    auto& line = knob (MicScreen::lineInput, c);
    // Makes the line knob the visible one, so that it can be clicked and take the keyboard focus.
    value (ParamRow::inputSelect + c) = MicScreen::lineInput;
    value (row) = 20;
    tick();

    PeerMouse::click (screen.window, onScreen (line));
    ASSERT_TRUE (line.hasKeyboardFocus (false));
    BusyOnKeyDown busy (line);

    struct Case { const char* key; int step; };
    // Five steps up and six down lead from 20 over 25 to 19. The page keys and the keys with shift
    // move by one step as well.
    const Case cases[] {
        { "Up", +1 }, { "Right", +1 }, { "Prior", +1 }, { "shift+Up", +1 }, { "shift+Prior", +1 },
        { "Down", -1 }, { "Left", -1 }, { "Next", -1 }, { "shift+Down", -1 }, { "shift+Next", -1 }, { "Down", -1 },
    };

    auto expected = 20;

    for (const auto& k : cases)
    {
        expected += k.step;
        clearDirty();
        ASSERT_TRUE (DisplayKeys::type (k.key));

        // The key travels through the display, so the store happens some time after type()
        // returns.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return value (row) == expected; }, 2000)) << k.key << ": " << value (row);
        EXPECT_EQ (raisedDirty(), dirtyAt (rack, c)) << k.key;
    }

    tick();
    EXPECT_EQ (value (row), 19);
    EXPECT_NEAR (line.getValue(), 19.0 / 40, 1e-9);
    // Step 19 is the gain -1, of which the text shows the size alone.
    EXPECT_EQ (readout (c).getText(), "01");
}

TEST_F (ChannelPanel, EveryWheelStepIsStoredAndMarkedAlsoWhenARefreshTickIsQueuedBeforeIt)
{
    select (rack);
    const int c = 1;
    const auto row = ParamRow::micGain + c;
    const auto& microphone = knob (MicScreen::microphoneInput, c);
    value (row) = 30;
    tick();

    // Each notch is less than a step's share of the range, so it moves the knob by one step.
    auto expected = 30;

    // Two notches up and three down lead from 30 to 29.
    for (const auto notch : { +0.05f, +0.05f, -0.05f, -0.05f, -0.05f })
    {
        expected += notch > 0 ? 1 : -1;
        clearDirty();

        // The first call holds the message thread for 100 ms, so that a refresh tick can fall due
        // before the wheel event, which is queued behind it. The notch is captured by value
        // because it changes with each round.
        juce::MessageManager::callAsync ([] { juce::Thread::sleep (100); });
        juce::MessageManager::callAsync ([&, notch] { PeerMouse::wheel (screen.window, onScreen (microphone), notch); });

        EXPECT_TRUE (runMessageLoopUntil ([&] { return value (row) == expected; }, 2000)) << notch << ": " << value (row);
        EXPECT_EQ (raisedDirty(), dirtyAt (rack, c)) << notch;
    }

    tick();
    EXPECT_EQ (value (row), 29);
    EXPECT_NEAR (microphone.getValue(), 29.0 / 50, 1e-9);
}

TEST_F (ChannelPanel, AnInputSelectAndEverythingItChangesAreStoredBeforeTheFlagGoesUp)
{
    select (rack);

    // A reader that works as the rack thread does: it clears a raised flag, then reads the
    // channel. It counts the passes that found line or DI with phantom power or low impedance
    // still on, or DI with the front input off.
    struct Reader
    {
        explicit Reader (RackData& d) : data (d), thread ([this] { run(); }) {}
        // Joins on each way out of the test, also after a failed assertion; destroying a thread
        // that is still joinable would end the process.
        ~Reader()    { stop = true; thread.join(); }

        void run()
        {
            while (! stop)
                for (int c = 0; c < numChannels; ++c)
                    if (data.dirty[rack][(std::size_t) c].exchange (0) != 0)
                        readChannel (c);
        }

        void readChannel (int c)
        {
            const auto& values = data.racks[rack].values;
            const auto inputSelect = values[(std::size_t) (ParamRow::inputSelect + c)].load();
            const auto phantom = values[(std::size_t) (ParamRow::phantom + c)].load();
            const auto lowZ = values[(std::size_t) (ParamRow::lowZ + c)].load();
            const auto front = values[(std::size_t) (ParamRow::front + c)].load();

            if ((inputSelect != MicScreen::microphoneInput && (phantom != 0 || lowZ != 0))
                || (inputSelect == MicScreen::diInput && front == 0))
                ++wrong;

            // Counted after the check, so when the test sees a new pass, that pass has already
            // entered its verdict in wrong.
            ++passes;
        }

        RackData& data;
        std::atomic<bool> stop { false };
        std::atomic<int> passes { 0 }, wrong { 0 };
        // Must stay the last member: the thread starts running as soon as it is constructed and
        // uses the atomics declared above it.
        std::thread thread;
    };

    Reader reader (data);

    // By the Phase button (to line) and by the display (to line and to DI), many times over.
    for (int i = 0; i < 300; ++i)
    {
        // Eight channels and three kinds of click have no common factor, so all 24 pairings come
        // up in turn.
        const auto c = i % numChannels;
        // These writes raise no flag, so the reader does not look at the channel while it is being
        // set up.
        value (ParamRow::inputSelect + c) = MicScreen::microphoneInput;
        value (ParamRow::phantom + c) = 1;
        value (ParamRow::lowZ + c) = 1;
        value (ParamRow::front + c) = 0;
        const auto passesBefore = reader.passes.load();

        switch (i % 3)
        {
            case 0:  PeerMouse::click (screen.window, onScreen (button (c, phaseSlot))); break;
            case 1:  clickDisplay (c, 20); break;
            // Column 40 lies in the zone of input 2, column 20 above in that of input 1.
            default: clickDisplay (c, 40); break;
        }

        // Waits until the reader is done with this click. Otherwise a late pass could fall into
        // the set-up of a following round and see values that no click had stored.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return reader.passes > passesBefore; }, 2000)) << "click " << i;
    }

    EXPECT_EQ (reader.wrong, 0) << "of " << reader.passes << " passes";
}

TEST_F (ChannelPanel, AClickStillQueuedWhenARefreshTickRunsIsNotLost)
{
    select (rack);
    const auto& phantom = button (2, phantomSlot);
    const auto row = ParamRow::phantom + 2;
    // Starts well away from the switch, so that the move onto it is among the events that are
    // still waiting.
    realPointer (onScreen (phantom) + juce::Point<int> (0, 200));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! phantom.isOver(); }, 5000));

    // The pointer moves onto the switch and clicks it; the refresh tick runs, as its timer
    // would, while all of the click's events still wait in the window's queue.
    realPointer (onScreen (phantom), { "mousedown", "1", "mouseup", "1" });
    // Called directly on the message thread, before the message loop runs again to deliver the
    // click. A tick that reset the switch's state here could lose the click.
    panel.timerCallback (MicScreen::refreshTimer);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return value (row) == 1; }, 5000)) << "the click is lost";
    EXPECT_EQ (raisedDirty(), dirtyAt (rack, 2));
}
