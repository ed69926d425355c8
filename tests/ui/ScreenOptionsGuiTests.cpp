/*
 * Drives the top bar through mouse and key events sent to window peers, and checks both what it
 * shows and what it writes into the RackData that it shares with the test. The bar reacts on
 * timers, so a test mostly changes the data and then runs the message loop until the expected
 * state appears or a time limit passes. A click that opens a file chooser comes back only once the
 * chooser is done, so a ChooserAnswer has to exist before that click. On Linux a second fixture
 * uses the real main window and compares captured pictures of it from before and after another
 * window lay over it.
 */
#include "ui/LabelText.h"
#include "ui/ScreenOptions.h"
#include "ui/StoreFile.h"
#include "ui/StoredText.h"

#include "helpers/ConfigHome.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PeerInput.h"
#include "helpers/PeerMouse.h"
#include "helpers/PixelTools.h"
#include "helpers/UnwritableFolder.h"

#if JUCE_LINUX
 #include "helpers/MainScreenWindow.h"
 #include "helpers/RunningApp.h"
 #include "helpers/X11Display.h"
#endif

// The top bar in a window of its own, driven by mouse and key events sent to the window's peer.
namespace
{
    // Expected button fills: the selected rack's button has the first, the other rack buttons the
    // second. The Setup button is expected in the first as well.
    const juce::Colour selectedColour (0xff2f5779), unselectedColour (0xff2f3844);

    /** The first child (at any depth) of the given type that matches the condition. */
    template <typename ComponentType, typename Condition>
    ComponentType* find (juce::Component& parent, Condition&& condition)
    {
        // Depth first: a child is tested before its own children, and its whole subtree before the
        // next sibling. The parent itself is not tested. Conditions that count their matches, as
        // in TopBar::child(), depend on this order.
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<ComponentType*> (child))
                if (condition (*typed))
                    return typed;

            // The condition goes down as an lvalue and is not moved, because the siblings that
            // follow still need it.
            if (auto* found = find<ComponentType> (*child, condition))
                return found;
        }

        return nullptr;
    }

    /** Where a point of a component lies in its window. */
    juce::Point<int> inWindow (juce::Component& c, juce::Point<int> at)
    {
        // Converts from the component's own coordinates to those of its top-level component, which
        // is the space the peer's mouse events are given in.
        return c.getTopLevelComponent()->getLocalPoint (&c, at);
    }

    /** A modal window of the given type now showing, if any. */
    template <typename WindowType>
    WindowType* modalWindow()
    {
        // A cast of null gives null, so "nothing is modal" and "something of another type is
        // modal" look the same to callers.
        return dynamic_cast<WindowType*> (juce::Component::getCurrentlyModalComponent());
    }

    /** Answers the next file chooser that opens, from inside its modal loop, the way a user
        does: once the chooser has listed its folder, types the path into its file name box and
        presses Return twice (or, for an empty answer, clicks "Cancel"). Answers every question
        about an overwrite that follows with the given key (Return overwrites, Escape keeps the
        file), and clicks "Cancel" in a chooser that is still open once a file was kept.
        Remembers the title, the folder that the chooser opened in, the files that it listed
        there and the overwrite questions. */
    class ChooserAnswer : private juce::Timer
    {
    public:
        // Build it before the click that opens the chooser, and read the results after that click
        // has returned. In between only this object's timer can act for the user.
        explicit ChooserAnswer (juce::File answerToGive,
                                juce::KeyPress overwriteAnswerToGive = juce::KeyPress (juce::KeyPress::returnKey))
            : answer (std::move (answerToGive)), overwriteAnswer (overwriteAnswerToGive)
        {
            // Polling is needed because the answer takes several steps that each wait for the
            // dialog: the chooser has to open, its folder has to be listed, and a question about
            // an overwrite may follow.
            startTimer (20);
        }

        // Stops the ticks before the members that they use are destroyed.
        ~ChooserAnswer() override   { stopTimer(); }

        juce::String title;
        juce::File startFolder;
        juce::Array<juce::File> listed;
        juce::StringArray overwriteQuestions;
        // Title, start folder and listing are filled in by the same tick that sets this, so they
        // mean something only when it is true. The list of questions stays empty when none was
        // asked.
        bool answered = false;

    private:
        // Does one step per tick, chosen by what is modal at that moment. The question about an
        // overwrite lies on top of the chooser and is the modal window while it is open, so it is
        // looked for first.
        void timerCallback() override
        {
            // An alert that shows before the path was given is not a question about an overwrite,
            // and is left alone.
            if (auto* overwrite = modalWindow<juce::AlertWindow>(); overwrite != nullptr && answered)
            {
                // Each question adds an entry, so a test that compares with a list of one title
                // also fails when the user is asked twice.
                overwriteQuestions.add (overwrite->getName());
                // Escape closes only the question and leaves the chooser open beneath it; a later
                // tick finds the chooser modal again and cancels it because of this flag.
                keptFile = overwriteAnswer.isKeyCode (juce::KeyPress::escapeKey);
                PeerInput::press (*overwrite, overwriteAnswer);
                return;
            }

            auto* box = modalWindow<juce::FileChooserDialogBox>();

            if (box == nullptr)
                return;

            // Has to come before the test of "answered", which is already true by now. In the
            // other order the chooser would stay open and the click that opened it would not
            // return.
            if (keptFile)
                return cancel (*box);

            if (answered)
                return;

            auto* shown = find<juce::DirectoryContentsDisplayComponent> (*box, [] (auto&) { return true; });
            const auto& contents = shown->directoryContentsList;

            // Leaves "answered" false, so that the next tick tries again. Going on now would
            // record an incomplete list.
            if (contents.isStillLoading())
                return;

            for (int i = 0; i < contents.getNumFiles(); ++i)
                listed.add (contents.getFile (i));

            // Set before any input is sent: a tick that comes while the input is still being
            // handled then cannot type the path a second time.
            answered = true;
            title = box->getName();
            auto* browser = find<juce::FileBrowserComponent> (*box, [] (auto&) { return true; });
            // Read before the path is typed, since a full path moves the browser to another
            // folder.
            startFolder = browser->getRoot();

            // A default-constructed File means "cancel". Title, folder and list have been recorded
            // by now, so a test can check them in this case too.
            if (answer == juce::File())
                return cancel (*box);

            // Only an editor that is a direct child of the browser counts. The search goes to any
            // depth and could otherwise return one that belongs to another control inside the
            // browser.
            auto* nameBox = find<juce::TextEditor> (*browser, [&] (auto& e) { return e.getParentComponent() == browser; });

            PeerInput::click (*nameBox);
            // Selects the name already in the box, so that the typed path replaces it and is not
            // added to it.
            PeerInput::press (*box, juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            PeerInput::type (*box, answer.getFullPathName());
            // The text is a full path, so the first Return moves the browser to its folder and
            // leaves just the file name in the box. The second Return then chooses that file.
            PeerInput::press (*box, juce::KeyPress (juce::KeyPress::returnKey));
            PeerInput::press (*box, juce::KeyPress (juce::KeyPress::returnKey));
        }

        static void cancel (juce::FileChooserDialogBox& box)
        {
            PeerInput::click (*find<juce::TextButton> (box, [] (auto& b) { return b.getButtonText() == "Cancel"; }));
        }

        juce::File answer;
        juce::KeyPress overwriteAnswer;
        // True once a question was answered with Escape. With Return it stays false, as the
        // chooser then closes by itself.
        bool keptFile = false;
    };

    // Googletest makes a new fixture object for each test, so data, window and bar start fresh and
    // no selection or label text carries over from one test to the next.
    class TopBar : public MessageLoopTest
    {
    protected:
        void SetUp() override
        {
            // The choosers are expected to open in this folder while no store is known, so it has
            // to exist.
            documents().createDirectory();
            window.setSize (1185, 338);
            // Creates the window's peer. The input helpers work through it, so no event could be
            // sent before this.
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            // The bar keeps working with these two pointers, so the window and the data have to
            // outlive it.
            topBar = std::make_unique<ScreenOptions> (&window, &data);

            // Its start-up scan goes on, but not the unit-list refreshes that its timer runs: each
            // would select the rack of the first controlled unit (none here), whatever the test set.
            topBar->networkPanel().stopTimer();
            window.addAndMakeVisible (*topBar);
            topBar->setBounds (0, 0, 1185, 337);
            // Lets the messages that come from showing the window be handled before the test sends
            // its first input.
            runMessageLoop (50);
        }

        void TearDown() override
        {
            // Boxes go first, while the bar that opened them still exists. The bar then goes
            // before its window leaves the desktop. A test that has already destroyed the bar is
            // fine here, since resetting an empty pointer does nothing.
            closeMessageBoxes();
            topBar.reset();
            window.removeFromDesktop();
        }

        static juce::File documents()
        {
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        }

        // Finds the match number `index`, counted from 0 in search order. The eight rack buttons
        // share the name "Rack", so child ("Rack", 2) passes over two of them and returns the
        // third.
        template <typename Type = juce::Component>
        Type& child (const juce::String& name, int index = 0)
        {
            int seen = 0;
            // The counter goes up only when the name matches, because && skips its right side
            // otherwise. Without that, the index would count unrelated components too.
            auto* found = find<Type> (*topBar, [&] (auto& c) { return c.getName() == name && seen++ == index; });
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        juce::TextButton& button (const juce::String& name, int index = 0)   { return child<juce::TextButton> (name, index); }
        juce::Label& nameEditor (int i)     { return child<juce::Label> ("newChName " + juce::String (i)); }
        juce::Label& notesEditor (int i)    { return child<juce::Label> ("newNotesName " + juce::String (i)); }
        // The label is found by its name of two spaces, which is not its text: at rest it shows a
        // single space.
        juce::Label& storeLabel()           { return child<juce::Label> ("  "); }

        /** Three controlled units in rack slots 4, 1 and 6, shown in that order. */
        void assignThreeUnits()
        {
            // The slots differ from the unit numbers and are out of order, so that a test notices
            // when a button position is mistaken for a slot. Button 2 shows unit 2, which lives in
            // slot 6.
            const int slots[] = { 4, 1, 6 };

            for (int u = 0; u < 3; ++u)
            {
                // The two maps have to stay inverse to each other: for unit 0, rackOfUnit[0] is 4
                // and unitOfRack[4] is 0.
                data.rackOfUnit[(size_t) u] = slots[u];
                data.unitOfRack[(size_t) slots[u]] = u;
                // The order in which the buttons show the units; here button 0 shows unit 0, and
                // so on. Names and addresses are stored by slot, so "Rack 1" is the name held in
                // slot 4.
                data.rackOrder[(size_t) u] = u;
                data.racks[(size_t) slots[u]].unitName = "Rack " + juce::String (u + 1);
                data.racks[(size_t) slots[u]].macText = "02:00:00:00:00:1" + juce::String (u + 1);
            }

            // Decides how many rack buttons show: with 3, buttons 0 to 2 appear at a following
            // tick and 3 to 7 stay hidden.
            data.controlledCount = 3;
        }

        /** Opens the editor with a click, replaces its text by typing, and commits it with Return. */
        void edit (juce::Label& editor, const juce::String& text)
        {
            // A failed ASSERT in this helper leaves only the helper, and the calling test goes on
            // with its own checks.
            PeerInput::click (editor);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return editor.getCurrentTextEditor() != nullptr; }, 3000))
                << "a click opens the editor";
            // The old text is deleted with keys of its own, because an empty replacement types
            // nothing: without the backspace, edit (editor, "") would commit the old text again.
            PeerInput::press (window, juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            PeerInput::press (window, juce::KeyPress (juce::KeyPress::backspaceKey));
            PeerInput::type (window, text);
            // Shows that the editor itself filters nothing, so a text that is refused later was
            // refused by the check that follows Return.
            ASSERT_EQ (editor.getCurrentTextEditor()->getText(), text) << "the keys reach the editor";
            PeerInput::press (window, juce::KeyPress (juce::KeyPress::returnKey));
            // The editor closes for refused texts as well; the message box comes in addition to
            // that.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return editor.getCurrentTextEditor() == nullptr; }, 3000));
        }

        // Returns the first alert window on the desktop, whether it is modal or not, or null when
        // there is none.
        static juce::AlertWindow* messageBox()
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    return alert;

            return nullptr;
        }

        void closeMessageBoxes()
        {
            // Closes one box at a time and waits until the first one found is a different one or
            // none. A box that is still there after a second gets the key again.
            while (auto* alert = messageBox())
            {
                PeerInput::press (*alert, juce::KeyPress (juce::KeyPress::returnKey));
                runMessageLoopUntil ([&] { return messageBox() != alert; }, 1000);
            }

            // What a window manager does when the box goes: the window beneath gets the focus.
            window.toFront (true);
            // Keys reach the editors only through a focused window, so an edit that follows a box
            // would be lost without this wait.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return window.getPeer()->isFocused(); }, 3000));
        }

        // Paints the whole bar and reads one pixel just inside the component, near its corner and
        // not at its centre, where a button has its text. The component has to be a direct child
        // of the bar, since its position is used as a position in the picture.
        juce::Colour drawnColourOf (juce::Component& c)
        {
            const auto image = PixelTools::paint (*topBar);
            return image.getPixelAt (c.getX() + 6, c.getY() + 5);
        }

        // Sum of the differences in red, green and blue, from 0 to 765; alpha is ignored. The two
        // rack button colours are 84 apart: 0 in red, 31 in green and 53 in blue.
        static int distance (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        }

        // The order of these members matters: they are destroyed from the last to the first, so
        // the bar goes before the window and the data that it points to.
        ConfigHome configHome;
        RackData data;
        juce::Component window;
        std::unique_ptr<ScreenOptions> topBar;
    };
}

TEST_F (TopBar, ButtonsAndEditorsSitWhereTheyBelong)
{
    // The positions assume the bar's width of 1185 set in SetUp: the rightmost button starts at
    // 1147, is 37 wide and so ends at 1184.
    const struct { const char* name; juce::Rectangle<int> bounds; juce::Colour colour; } buttons[] =
    {
        { "Save",  { 999, 2, 41, 26 },  juce::Colours::darkred },
        { "Load",  { 1043, 2, 41, 26 }, juce::Colours::green },
        { "Setup", { 1089, 2, 55, 26 }, selectedColour },
        { "Lock",  { 1147, 2, 37, 26 }, juce::Colours::goldenrod },
    };

    for (const auto& b : buttons)
    {
        SCOPED_TRACE (b.name);
        auto& tb = button (b.name);
        EXPECT_EQ (tb.getBounds(), b.bounds);
        EXPECT_TRUE (tb.isVisible());
        EXPECT_EQ (tb.findColour (juce::TextButton::buttonColourId), b.colour);
    }

    for (int i = 0; i < 8; ++i)
    {
        // Columns are 116 apart and 115 wide, which leaves a gap of one pixel. The last one starts
        // at 74 + 812 = 886 and ends at 1001, short of the store label at 1013.
        EXPECT_EQ (nameEditor (i).getBounds(), juce::Rectangle<int> (74 + 116 * i, 253, 115, 27));
        EXPECT_EQ (notesEditor (i).getBounds(), juce::Rectangle<int> (74 + 116 * i, 285, 115, 50));
        EXPECT_EQ (nameEditor (i).getText(), "") << "no rack is selected at start";
        EXPECT_EQ (notesEditor (i).getText(), "");
        EXPECT_FALSE (button ("Rack", i).isVisible());
    }

    EXPECT_EQ (storeLabel().getBounds(), juce::Rectangle<int> (1013, 259, 159, 45));
    EXPECT_EQ (storeLabel().getText(), " ");
    EXPECT_EQ (topBar->getIndexOfChildComponent (&storeLabel()), 0) << "behind its siblings";
}

TEST_F (TopBar, RackButtonsFollowTheControlledUnitsAndSelectTheirRack)
{
    assignThreeUnits();
    // Slot 1 holds unit 1, so it is the second button, not the one with the slot's number by
    // chance of sorting, that has to look selected.
    data.selectedRack = 1;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return button ("Rack", 2).isVisible(); }, 1000));

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        auto& rack = button ("Rack", i);
        EXPECT_EQ (rack.isVisible(), i < 3);

        if (i < 3)
        {
            // Five pixels to the right of the name editor in the same column. Only visible buttons
            // are checked, so the position of a hidden one is left open.
            EXPECT_EQ (rack.getX(), 79 + 116 * i);
            EXPECT_EQ (rack.getButtonText(), "Rack " + juce::String (i + 1));
        }
    }

    EXPECT_EQ (button ("Rack", 1).findColour (juce::TextButton::buttonColourId), selectedColour);
    // The colour set on a button and the one drawn can differ, so the pixel need not match
    // exactly. It only has to lie nearer to the expected colour than to the other one.
    EXPECT_LT (distance (drawnColourOf (button ("Rack", 1)), selectedColour),
               distance (drawnColourOf (button ("Rack", 1)), unselectedColour));
    EXPECT_LT (distance (drawnColourOf (button ("Rack", 0)), unselectedColour),
               distance (drawnColourOf (button ("Rack", 0)), selectedColour));

    // A click on the third button selects slot 6; its button turns at the next 100 ms tick.
    data.refreshViews = 0;
    // Press and release are sent apart, so that the selection can be checked while the button is
    // still down.
    PeerMouse::press (window, inWindow (button ("Rack", 2), { 10, 10 }));
    EXPECT_EQ (data.selectedRack, 6) << "the rack buttons act on mouse-down";
    EXPECT_EQ (data.refreshViews, 1);
    PeerMouse::release (window, inWindow (button ("Rack", 2), { 10, 10 }));
    // Both buttons have to turn, the new one and the one selected before. The limit leaves room
    // for about three ticks.
    EXPECT_TRUE (runMessageLoopUntil ([&]
    {
        return button ("Rack", 2).findColour (juce::TextButton::buttonColourId) == selectedColour
            && button ("Rack", 1).findColour (juce::TextButton::buttonColourId) == unselectedColour;
    }, 300));

    data.controlledCount = 0;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! button ("Rack", 0).isVisible(); }, 300));
    data.selectedRack = 4;
    PeerInput::click (button ("Rack", 0));
    EXPECT_EQ (data.selectedRack, 4) << "a hidden button selects nothing";
}

TEST_F (TopBar, EditorsShowTheSelectedRackAndTheLabelCheckDecides)
{
    assignThreeUnits();
    data.racks[4].channelName[3] = "Snare";
    data.racks[4].channelNotes[0] = "close";
    data.selectedRack = 4;
    // The editors follow the selection at a tick and not at once, so the other two texts are
    // checked only after this one has arrived. Channel 0 was given no name and shows the default,
    // which counts from 1.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return nameEditor (3).getText() == "Snare"; }, 300));
    EXPECT_EQ (notesEditor (0).getText(), "close");
    EXPECT_EQ (nameEditor (0).getText(), "Channel 1");

    const auto longest = juce::String::repeatedString ("a", LabelText::maxLength);
    // The first four cases show that "Rack", a space and a digit are refused anywhere in the text,
    // while a small r or a missing space is accepted. The keys in a store begin in that form, as
    // in "Rack 2 <#Label 1 Begin#>". The last two cases lie on both sides of the length limit.
    const struct { juce::String text; bool accepted; } cases[] =
    {
        { "Over Rack 1 top", false },
        { "Over rack 1 top", true },
        { "Rack1", true },
        { "Rack 7", false },
        { "a+b", false },
        { juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"), false },
        { "Kick (in) -_/.*", true },
        { "", true },
        { longest, true },
        { longest + "a", false },   // longer than a store or a label cache would read back
    };

    // The cases build on each other: a refused text has to bring back the last accepted one. For
    // "a+b" that is "Rack1", left there two cases earlier.
    for (const auto& c : cases)
    {
        const auto& text = c.text;
        SCOPED_TRACE (text);
        const auto before = data.racks[4].channelName[5].get();
        edit (nameEditor (5), text);

        if (c.accepted)
        {
            EXPECT_EQ (data.racks[4].channelName[5].get(), text);
            EXPECT_EQ (messageBox(), nullptr);
            continue;
        }

        EXPECT_EQ (data.racks[4].channelName[5].get(), before);
        // The box may open after the editor has closed, so it is waited for.
        ASSERT_TRUE (runMessageLoopUntil ([] { return messageBox() != nullptr; }, 1000));
        auto* box = messageBox();
        EXPECT_EQ (box->getName(), "Invalid Characters/Text");
        EXPECT_EQ (nameEditor (5).getText(), before) << "the stored text is back while the box is open";
        // An open box would be modal and keep the next case's click and keys from the editor.
        closeMessageBoxes();
    }

    edit (notesEditor (2), "Room mic");
    EXPECT_EQ (data.racks[4].channelNotes[2].get(), "Room mic");

    // With no rack selected an edit stores nothing and the typed text stays.
    data.selectedRack = RackData::noRack;
    // Losing the selection empties the editors at a tick. Without the wait, that refresh could
    // come after the typing and wipe out the text that has to stay.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return nameEditor (3).getText().isEmpty(); }, 300));
    edit (nameEditor (3), "Lost");
    EXPECT_EQ (nameEditor (3).getText(), "Lost");
    EXPECT_EQ (data.racks[RackData::noRack].channelName[3].get(), "");
    EXPECT_EQ (data.racks[4].channelName[3].get(), "Snare");
}

TEST_F (TopBar, TabWalksTheEditorsAndStopsAtBothEnds)
{
    // After a click the focus is in the text editor that the label opens. JUCE gives it the
    // label's own name, so the name tells which field is being edited.
    const auto focusedName = [] { auto* f = juce::Component::getCurrentlyFocusedComponent(); return f != nullptr ? f->getName() : juce::String(); };

    // The order is the names 0 to 7 and then the notes 0 to 7. At either end the focus stays in
    // the field where it was.
    const struct { const char* from; bool shift; const char* to; } cases[] =
    {
        { "newChName 0",    false, "newChName 1" },
        { "newChName 7",    false, "newNotesName 0" },
        { "newNotesName 7", false, "newNotesName 7" },
        { "newChName 0",    true,  "newChName 0" },
        { "newNotesName 0", true,  "newChName 7" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + (c.shift ? " shift+tab" : " tab"));
        PeerInput::click (child<juce::Label> (c.from));
        ASSERT_EQ (focusedName(), c.from);
        PeerInput::press (window, juce::KeyPress (juce::KeyPress::tabKey, c.shift ? juce::ModifierKeys::shiftModifier : 0, 0));
        EXPECT_EQ (focusedName(), c.to);
        // Closes the editor without committing, so each case starts with no field open.
        PeerInput::press (window, juce::KeyPress (juce::KeyPress::escapeKey));
    }
}

TEST_F (TopBar, LockTogglesTheSelectedRackOrTheScratchSlot)
{
    // No rack is selected at the start, so the button works on the slot kept for that state.
    PeerInput::click (button ("Lock"));
    EXPECT_EQ (data.racks[RackData::noRack].values[ParamRow::comms], 1);
    EXPECT_EQ (data.dirty[RackData::noRack][unitItem], 1);

    data.selectedRack = 3;
    // Starts locked, so the first click has to clear the value and the second to set it again. A
    // button that only ever set it would fail.
    data.racks[3].values[ParamRow::comms] = 1;
    PeerInput::click (button ("Lock"));
    EXPECT_EQ (data.racks[3].values[ParamRow::comms], 0);
    EXPECT_EQ (data.dirty[3][unitItem], 1);
    // The lock value belongs to the unit as a whole, so the unit's flag is raised and the one of
    // the first channel is not.
    EXPECT_EQ (data.dirty[3][0], 0);
    PeerInput::click (button ("Lock"));
    EXPECT_EQ (data.racks[3].values[ParamRow::comms], 1);
    // Slot noRack still holds the 1 from the first click: the later clicks changed the selected
    // rack alone.
    EXPECT_EQ (data.racks[RackData::noRack].values[ParamRow::comms], 1);
}

TEST_F (TopBar, PollsEveryRackAndResendsNewlyLinkedRacksTogether)
{
    // The test waits for the last rack only and then expects the flag of all eight. Nothing here
    // takes the requests, so a flag that was raised stays raised.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return data.pollPending[7] == 1; }, 1500));

    for (int r = 0; r < 8; ++r)
        EXPECT_EQ (data.pollPending[(size_t) r], 1);

    EXPECT_EQ (data.pollPending[RackData::noRack], 0);

    // Rack 1 links, rack 4 links 1.5 s later: one wait serves both, about 2 s after the first.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // With one shared wait both racks are served about 2000 ms after this point. A wait of its own
    // for rack 4 would end at about 1500 + 2000 = 3500 ms, and a wait restarted by rack 4 would
    // end there too. Both are beyond the limit checked below.
    data.linkStarted[1] = 1;
    runMessageLoop (1500);
    EXPECT_EQ (data.unitResend[1], 0);
    data.linkStarted[4] = 1;
    // Stops as soon as either rack is served. Expecting both flags right after it shows that they
    // were raised together.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return data.unitResend[1] == 1 || data.unitResend[4] == 1; }, 2000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_EQ (data.unitResend[1], 1);
    EXPECT_EQ (data.unitResend[4], 1) << "the rack that linked while the wait ran is served by it";
    EXPECT_EQ (data.linkStarted[1], 0);
    EXPECT_EQ (data.linkStarted[4], 0);
    // The lower limit allows a timer that is slightly early, the upper one the delay of a tick and
    // of the message loop.
    EXPECT_GE (elapsed, 1900.0);
    EXPECT_LT (elapsed, 2600.0);
}

TEST_F (TopBar, SavesAndLoadsStoresThroughTheFileChooser)
{
    assignThreeUnits();
    data.selectedRack = 4;
    data.racks[4].channelName[0] = "Kick";
    data.racks[4].values[ParamRow::micGain] = 42;
    // A folder other than the default one, so that the later check can tell "starts at the last
    // store" from "starts in the documents folder".
    const auto store = documents().getChildFile ("stores").getChildFile ("Session A.bin");
    ASSERT_TRUE (store.getParentDirectory().createDirectory());

    {
        // Lives in a block of its own, so that its timer has stopped before the next ChooserAnswer
        // exists. Two at once would both type into the same chooser.
        ChooserAnswer answer (store);
        PeerInput::click (button ("Save"));
        EXPECT_TRUE (answer.answered);
        EXPECT_EQ (answer.title, "Select or create a store file");
        EXPECT_EQ (answer.startFolder, documents());
    }

    EXPECT_EQ (store.loadFileAsString(), StoredText::toBytes (StoreFile::write (data)).toString());
    // The label shows the file name without its extension, after a save as well as after a load.
    EXPECT_EQ (storeLabel().getText(), "Last Loaded Store:\nSession A");

    // Change what was saved, then load it back: the values and the shown names return.
    data.racks[4].values[ParamRow::micGain] = 3;
    data.racks[4].channelName[0] = "Other";
    {
        ChooserAnswer answer (store);
        PeerInput::click (button ("Load"));
        EXPECT_EQ (answer.title, "Select a store to load");
    }

    EXPECT_EQ (data.racks[4].values[ParamRow::micGain], 42);
    // A loaded value also raises the flag of its channel, just as a change in a rack does.
    EXPECT_EQ (data.dirty[4][0], 1);
    EXPECT_EQ (data.racks[4].channelName[0].get(), "Kick");
    // Expected right after the click, with no wait for a tick in between.
    EXPECT_EQ (nameEditor (0).getText(), "Kick");
    EXPECT_EQ (storeLabel().getText(), "Last Loaded Store:\nSession A");

    // The next save starts at the saved store, and overwrites it after asking once.
    data.racks[4].values[ParamRow::micGain] = 7;
    {
        ChooserAnswer answer (store);
        PeerInput::click (button ("Save"));
        EXPECT_EQ (answer.startFolder, store.getParentDirectory());
        EXPECT_EQ (answer.overwriteQuestions, juce::StringArray ("File already exists"));
    }

    // The microphone gain of channel 0 is the first field after the data key, and a field is two
    // digits and a space, so 7 is stored as "07 ".
    EXPECT_TRUE (store.loadFileAsString().contains (StoreFile::dataKey (4) + "07 "));
}

TEST_F (TopBar, AStoreNamedWithoutExtensionIsSavedAsABinFileThatLoadOffers)
{
    assignThreeUnits();
    data.selectedRack = 4;
    data.racks[4].values[ParamRow::micGain] = 42;
    // The first path is what the user types, the second is the file that has to come out of it.
    const auto typed = documents().getChildFile ("session1");
    const auto store = documents().getChildFile ("session1.bin");

    {
        ChooserAnswer answer (typed);
        PeerInput::click (button ("Save"));
        ASSERT_TRUE (answer.answered);
        // session1.bin does not exist yet, so there is nothing to ask about.
        EXPECT_TRUE (answer.overwriteQuestions.isEmpty());
    }

    EXPECT_FALSE (typed.exists());
    EXPECT_EQ (store.loadFileAsString(), StoredText::toBytes (StoreFile::write (data)).toString());
    EXPECT_EQ (storeLabel().getText(), "Last Loaded Store:\nsession1");

    {
        ChooserAnswer answer (store);
        PeerInput::click (button ("Load"));
        EXPECT_TRUE (answer.listed.contains (store)) << "Load offers the saved store";
    }

    // The same name again names the existing store: it goes only when the user says so.
    const struct { juce::KeyPress answer; int savedGain; } cases[] =
    {
        { juce::KeyPress (juce::KeyPress::escapeKey), 42 },
        { juce::KeyPress (juce::KeyPress::returnKey), 7 },
    };

    // The order matters. Escape comes first and has to leave the 42 in the file; once the second
    // case has overwritten it with 7, the old value could no longer be seen.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.savedGain);
        data.racks[4].values[ParamRow::micGain] = 7;
        {
            ChooserAnswer answer (typed, c.answer);
            PeerInput::click (button ("Save"));
            // The typed path does not exist, so the question can only be about the name with the
            // extension added.
            EXPECT_EQ (answer.overwriteQuestions, juce::StringArray ("File already exists"));
        }

        // A value that neither case expects, so what is checked afterwards can only have come from
        // the file.
        data.racks[4].values[ParamRow::micGain] = 0;
        ChooserAnswer answer (store);
        PeerInput::click (button ("Load"));
        EXPECT_EQ (data.racks[4].values[ParamRow::micGain], c.savedGain);
        EXPECT_FALSE (typed.exists());
    }
}

TEST_F (TopBar, AFailedLoadIsShownForTwoAndAHalfSecondsAndForgetsTheStore)
{
    // The file has a folder of its own, so that a chooser which still remembered it would open
    // there and not in the documents folder.
    const auto broken = documents().getChildFile ("broken").getChildFile ("broken.bin");
    ASSERT_TRUE (broken.getParentDirectory().createDirectory());
    // The right header with no record after it, so the file can be read but the load cannot
    // complete.
    ASSERT_TRUE (broken.replaceWithText ("QDX store format 1.1 \n"));

    {
        ChooserAnswer answer (broken);
        PeerInput::click (button ("Load"));
    }

    EXPECT_EQ (storeLabel().getText(), "Last Loaded Store:\nNone (File Not Loaded)");
    // The message goes by itself. The wait allows a second more than the time it stays up.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return storeLabel().getText() == " "; }, 3500));

    const auto other = documents().getChildFile ("sub").getChildFile ("next.bin");
    ASSERT_TRUE (other.getParentDirectory().createDirectory());
    // The chosen path lies in a third folder, but the start folder is recorded before it is typed,
    // so it shows where the chooser opened by itself.
    ChooserAnswer answer (other);
    PeerInput::click (button ("Save"));
    EXPECT_EQ (answer.startFolder, documents()) << "a failed load forgets the store";
    EXPECT_TRUE (other.existsAsFile());
}

TEST_F (TopBar, AStoreThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    const auto folder = documents().getChildFile ("locked");
    ASSERT_TRUE (folder.createDirectory());
    const auto store = folder.getChildFile ("old.bin");
    ASSERT_TRUE (store.replaceWithText ("old store"));

    {
        // The block ends this object's life before the folder is deleted at the end of the test.
        const UnwritableFolder locked (folder);

        // Permissions do not hold back a privileged user, and the write would then succeed.
        // GTEST_SKIP leaves the test here.
        if (! locked.isLocked())
            GTEST_SKIP() << "this process can write into any folder";

        // The file exists, so a question about the overwrite can follow. The default answer agrees
        // to it, so that only the folder stands in the way of the write.
        ChooserAnswer answer (store);
        PeerInput::click (button ("Save"));
        ASSERT_TRUE (answer.answered);
    }

    EXPECT_EQ (store.loadFileAsString(), "old store");
    EXPECT_EQ (storeLabel().getText(), "Last Loaded Store:\nNone (File Not Saved)");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return storeLabel().getText() == " "; }, 3500));
    folder.deleteRecursively();
}

TEST_F (TopBar, SetupShowsTheSameNetworkPanelEachTimeAndClosesWithThePanel)
{
    // Finds a dialog only while it is visible, so one that is hidden counts as closed.
    const auto setupDialog = []() -> juce::DialogWindow*
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (dialog->isVisible())
                    return dialog;

        return nullptr;
    };

    Options* shown = nullptr;

    // The first round closes the dialog with Escape. The second leaves it open for the step after
    // the loop, where the bar is destroyed under it.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        PeerInput::click (button ("Setup"));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return setupDialog() != nullptr; }, 1000));
        auto* dialog = setupDialog();
        auto* panel = dynamic_cast<Options*> (dialog->getContentComponent());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (dialog->getName(), "Setup");
        EXPECT_EQ (panel->getBounds().getWidth(), 900);
        EXPECT_EQ (panel->getBounds().getHeight(), 220);
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_FALSE (dialog->isUsingNativeTitleBar());
        EXPECT_FALSE (dialog->isResizable());
        EXPECT_EQ (dialog->getBackgroundColour(), juce::Colours::black);
        // Centred over the window from left to right; one pixel is allowed for the rounding of odd
        // widths.
        EXPECT_LE (std::abs (dialog->getBounds().getCentreX() - window.getScreenBounds().getCentreX()), 1);

        if (shown != nullptr)
        {
            EXPECT_EQ (panel, shown) << "the same panel, with its state";
        }

        shown = panel;

        if (round == 0)
        {
            PeerInput::press (*dialog, juce::KeyPress (juce::KeyPress::escapeKey));
            // The panel is still used after its dialog has gone, so the dialog may hold it as
            // content but must not delete it. The second round expects the same pointer again.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return panel->getParentComponent() == nullptr; }, 1000))
                << "the dialog goes, the panel stays";
            EXPECT_EQ (setupDialog(), nullptr);
            EXPECT_FALSE (topBar->isParentOf (panel)) << "never a child of the top bar";
        }
    }

    // The top bar goes while the dialog is open: the dialog goes with it.
    topBar.reset();
    // Checked without running the message loop first: the dialog has to go while the bar is being
    // destroyed, as its content is the bar's own panel.
    EXPECT_EQ (setupDialog(), nullptr);
    // Runs messages that may still be queued, so that one which reaches for the destroyed bar or
    // panel shows up inside this test.
    runMessageLoop (50);
}

#if JUCE_LINUX
namespace
{
    /** The real main window, whose pixels the test reads from the display, and the windows that
        its top bar opens over it, with the start-up scan over (while a scan runs the Setup
        dialog's "Exit" does nothing). */
    class WindowsOverTheMainWindow : public MessageLoopTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (display.isOpen());
            auto& panel = screen.find<ScreenOptions>().networkPanel();
            // Starts the panel's timer at the scan's polling interval and takes its stopping as
            // the sign that the scan is over.
            panel.startTimer (Options::scanPollMs);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return ! panel.isTimerRunning(); }, 10000));
        }

        /** What the display shows of the main window. */
        juce::Image shown() const
        {
            // On X11 the peer's native handle is the id of the window, which is what the capture
            // needs.
            return display.capture ((X11Display::WindowId) screen.window.getPeer()->getNativeHandle());
        }

        /** True when both pictures agree below the top row of buttons, where each window lies
            (the button that the peer's pointer was left on looks hovered). */
        static bool same (const juce::Image& a, const juce::Image& b)
        {
            // The buttons of the top row lie from y = 2 to 28, so leaving out the first 30 rows
            // covers them. Below that, a single differing pixel is enough to make the pictures
            // unequal.
            const juce::Point<int> belowTheButtons (0, 30);
            return PixelTools::largestDifference (a, belowTheButtons, b, belowTheButtons,
                                                  { a.getWidth(), a.getHeight() - belowTheButtons.y }) == 0;
        }

        /** The window's picture, once it stays the same for 100 ms. */
        juce::Image steadyPicture() const
        {
            juce::Image picture;
            // Takes a picture, waits, takes another and compares the two, again and again for up
            // to 3 s. When it never settles, the test is marked as failed but goes on with the
            // last picture.
            EXPECT_TRUE (runMessageLoopUntil ([&] { picture = shown(); runMessageLoop (100); return same (shown(), picture); }, 3000));
            return picture;
        }

        // Waits for either direction: true until such a window is modal, false until none is. The
        // result is false when 2 s pass first.
        template <typename WindowType>
        static bool waitForModal (bool shown)
        {
            return runMessageLoopUntil ([&] { return (modalWindow<WindowType>() != nullptr) == shown; }, 2000);
        }

        template <typename Type>
        Type& child (const juce::String& text) const
        {
            return screen.find<Type> ([&] (const Type& c) { return c.getName() == text; });
        }

        // Returns once the dialog is modal, so that a caller can fetch it with modalWindow().
        void openSetup()
        {
            PeerMouse::click (screen.window, screen.centreOf (child<juce::TextButton> ("Setup")));
            ASSERT_TRUE (waitForModal<juce::DialogWindow> (true));
        }

        MainScreenWindow screen;
        X11Display display;
    };
}

TEST_F (WindowsOverTheMainWindow, EveryClosedWindowGivesTheMainWindowItsOwnPictureBack)
{
    // The pointer lies in a corner of the display, outside the window, until the last case:
    // no input reaches the window after a window over it has gone.
    const struct { const char* way; std::function<void()> openAndClose; } cases[] =
    {
        { "a store chooser cancelled", [&]
            {
                // An empty path makes the helper click "Cancel" once the folder has been listed.
                ChooserAnswer cancel ({});
                PeerMouse::click (screen.window, screen.centreOf (child<juce::TextButton> ("Load")));
                ASSERT_TRUE (cancel.answered);
            } },
        { "the box of a refused name closed", [&]
            {
                PeerInput::click (child<juce::Label> ("newChName 0"));
                // Typed without clearing the editor first: the "+" gets the whole text refused
                // whatever stood there before.
                PeerInput::type (screen.window, "a+b");
                PeerInput::press (screen.window, juce::KeyPress (juce::KeyPress::returnKey));
                ASSERT_TRUE (waitForModal<juce::AlertWindow> (true));
                PeerInput::press (*modalWindow<juce::AlertWindow>(), juce::KeyPress (juce::KeyPress::returnKey));
                ASSERT_TRUE (waitForModal<juce::AlertWindow> (false));
            } },
        { "Setup closed with a click on Exit", [&]
            {
                openSetup();
                auto* dialog = modalWindow<juce::DialogWindow>();
                const auto* exit = find<juce::TextButton> (*dialog, [] (auto& b) { return b.getButtonText() == "Exit"; });
                const auto at = exit->getScreenBounds().getCentre();
                // Moves and clicks the display's own pointer, unlike the events sent to a peer. It
                // then lies where the dialog was, over the main window, which is why this case
                // comes last.
                RunningApp::xdotool ({ "mousemove", "--sync", std::to_string (at.x), std::to_string (at.y) });
                RunningApp::xdotool ({ "click", "1" });
                ASSERT_TRUE (waitForModal<juce::DialogWindow> (false));
            } },
    };

    // Rack 0 is selected, so that the name editors take edits; the window's own picture is the
    // one that shows it: drawn after the panels' ticks that follow the selection.
    RunningApp::xdotool ({ "mousemove", "0", "0" });
    // Serves only to tell when the selection has reached the screen; the cases are compared with
    // the later picture.
    const auto withoutRack = steadyPicture();
    auto& data = screen.rackData();
    auto& nameEditor = child<juce::Label> ("newChName 0");
    data.selectedRack = 0;
    data.refreshViews = 1;
    // All three have to hold: the request to refresh was taken, the name editor shows the rack's
    // name, and the pixels have changed. The data alone could be ready before anything was drawn.
    ASSERT_TRUE (runMessageLoopUntil ([&]
    {
        return data.refreshViews == 0 && nameEditor.getText() == data.racks[0].channelName[0].get()
            && ! same (shown(), withoutRack);
    }, 3000));
    const auto before = steadyPicture();

    // All cases share one window and one reference picture, so a trace left by one case also shows
    // in those after it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.way);
        c.openAndClose();
        // Polls, because the uncovered window needs some time to be painted again.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return same (shown(), before); }, 3000))
            << "the window shows what it showed before";
    }
}
#endif
