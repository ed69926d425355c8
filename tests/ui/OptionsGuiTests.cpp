#include "ui/Options.h"

#include "helpers/MessageLoopTest.h"
#include "helpers/PeerInput.h"
#include "helpers/UnitsNetwork.h"
#include "comms/RackComms.h"
#include "comms/RackMessage.h"
#include "ui/RenameDeviceScreen.h"

#include <algorithm>

// The network-control panel against simulated units in the private network of scripts/isolated:
// every panel starts a real sweep of that network at construction, which lasts one connect wait.

namespace
{
    using LogLines = std::vector<SimUnitProcess::LogLine>;

    juce::String macOf (int host)
    {
        return juce::String::formatted ("02:00:00:00:00:%02x", host);
    }

    std::string unit (int host, const std::string& name, int type = 1)
    {
        return "ip=" + UnitsNetwork::address (host) + ",name=" + name + ",mac=" + macOf (host).toStdString()
                 + ",type=" + std::to_string (type) + ",fw=" + std::to_string (host - 10);
    }

    juce::String ipOf (int host)
    {
        return UnitsNetwork::address (host);
    }

    const juce::String eAcute = juce::String::charToString ((juce::juce_wchar) 0xe9);

    template <typename ChildType>
    std::vector<ChildType*> childrenOf (juce::Component& parent)
    {
        std::vector<ChildType*> found;

        for (auto* child : parent.getChildren())
            if (auto* typed = dynamic_cast<ChildType*> (child))
                found.push_back (typed);

        return found;
    }

    /** Acts in the rename dialog once it has opened and its editor has the focus; the dialog
        runs its own modal loop inside the click on "Rename", in which this timer ticks. */
    struct InRenameDialog : juce::Timer
    {
        using Action = std::function<void (juce::DialogWindow&, RenameDeviceScreen&)>;

        explicit InRenameDialog (Action actionToRun) : action (std::move (actionToRun))    { startTimer (10); }
        ~InRenameDialog() override                                                       { stopTimer(); }

        void timerCallback() override
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    if (auto* screen = dynamic_cast<RenameDeviceScreen*> (dialog->getContentComponent()))
                    {
                        stopTimer();
                        title = dialog->getName();
                        presentName = screen->newNameEdit->getText();
                        PeerInput::focusOrClick (*screen->newNameEdit);
                        action (*dialog, *screen);
                        return;
                    }
        }

        Action action;
        juce::String title, presentName;
    };

    //==============================================================================
    class OptionsPanel : public MessageLoopTest
    {
    protected:
        /** Starts the units, then builds the panel, whose first scan begins at once. */
        void start (const std::vector<std::string>& profiles, const std::vector<int>& hosts)
        {
            network.addUnitAddresses (hosts);
            units = network.startUnits (profiles);
            options = std::make_unique<Options> (nullptr, nullptr, &rackData);
        }

        void showOnDesktop()
        {
            options->setTopLeftPosition (50, 50);
            options->addToDesktop (0);
            options->setVisible (true);
            runMessageLoop (50);
        }

        /** Runs the message loop until the panel's timer has seen the scan end. */
        void waitForScanEnd()
        {
            ASSERT_TRUE (runMessageLoopUntil ([this] { return ! options->isTimerRunning(); }, 10000));
            runMessageLoop (30);   // the asynchronous selection of the refresh
        }

        /** Shows the panel in a modal "Setup" dialog, the way the top bar does. */
        void openSetupDialog()
        {
            juce::DialogWindow::LaunchOptions dialog;
            dialog.dialogTitle = "Setup";
            dialog.dialogBackgroundColour = juce::Colours::black;
            dialog.content.setNonOwned (options.get());
            dialog.escapeKeyTriggersCloseButton = true;
            dialog.useNativeTitleBar = false;
            dialog.resizable = false;
            dialog.launchAsync();
            runMessageLoop (50);
        }

        bool setupDialogCloses()
        {
            return runMessageLoopUntil ([this] { return options->getParentComponent() == nullptr; }, 3000);
        }

        void TearDown() override
        {
            if (auto* dialog = options->getParentComponent())
                dialog->exitModalState (0);

            runMessageLoop (20);
            options.reset();
        }

        //==============================================================================
        juce::TextButton& button (const juce::String& text)
        {
            for (auto* b : childrenOf<juce::TextButton> (*options))
                if (b->getButtonText() == text)
                    return *b;

            ADD_FAILURE() << "no button " << text;
            return *childrenOf<juce::TextButton> (*options).front();
        }

        juce::TextButton& scanButton()
        {
            for (auto* b : childrenOf<juce::TextButton> (*options))
                if (b->getPosition() == juce::Point<int> (195, 179))
                    return *b;

            return *childrenOf<juce::TextButton> (*options).front();
        }

        juce::ToggleButton& toggle (int k)     { return *childrenOf<juce::ToggleButton> (*options)[(std::size_t) k]; }
        juce::ComboBox& combo()                { return *childrenOf<juce::ComboBox> (*options).front(); }

        juce::Label& labelAt (int x, int y)
        {
            for (auto* label : childrenOf<juce::Label> (*options))
                if (label->getPosition() == juce::Point<int> (x, y))
                    return *label;

            ADD_FAILURE() << "no label at " << x << ", " << y;
            return *childrenOf<juce::Label> (*options).front();
        }

        juce::Label& ipLabel (int k)       { return labelAt (740, 20 + 20 * k); }
        juce::Label& racksFound()          { return labelAt (220, 149); }
        juce::Label& details()             { return labelAt (220, 55); }
        juce::Label& status()              { return labelAt (220, 90); }

        /** The position of the unit in the list, which holds the units in order of arrival. */
        int positionOf (const juce::String& name)
        {
            for (int i = 0; i < combo().getNumItems(); ++i)
                if (combo().getItemText (i).endsWith ("|  " + name))
                    return i;

            ADD_FAILURE() << "not listed: " << name;
            return 0;
        }

        /** Chooses a unit in the list with the keyboard, as the user can. */
        void choose (const juce::String& name)
        {
            combo().grabKeyboardFocus();
            const auto target = positionOf (name) + 1;

            for (int presses = 0; presses < 20 && combo().getSelectedId() != target; ++presses)
                PeerInput::press (*options, juce::KeyPress (combo().getSelectedId() < target ? juce::KeyPress::downKey
                                                                                             : juce::KeyPress::upKey));
            runMessageLoop (20);
        }

        std::vector<int> assignedSlots()
        {
            std::vector<int> slots;

            for (int unitNumber = 0; unitNumber < rackData.controlledCount; ++unitNumber)
                slots.push_back (rackData.rackOfUnit[(std::size_t) unitNumber]);

            return slots;
        }

        std::vector<int> raisedAddressFlags()
        {
            std::vector<int> slots;

            for (int slot = 0; slot < RackData::numSlots; ++slot)
                if (rackData.addressChanged[(std::size_t) slot].exchange (0) != 0)
                    slots.push_back (slot);

            return slots;
        }

        std::size_t linesOfKind (const std::string& kind, int host)
        {
            const auto lines = units->log (UnitsNetwork::address (host));
            return (std::size_t) std::count_if (lines.begin(), lines.end(), [&] (const auto& l) { return l.kind == kind; });
        }

        /** The link-start messages that reached the unit. */
        std::size_t linkStarts (int host)
        {
            const auto message = RackMessage::linkStart();
            const std::vector<std::uint8_t> linkStart (message.begin(), message.end());
            const auto frames = units->frames (UnitsNetwork::address (host));
            return (std::size_t) std::count_if (frames.begin(), frames.end(), [&] (const auto& f) { return f.payload() == linkStart; });
        }

        UnitsNetwork network;
        std::unique_ptr<SimUnitProcess> units;
        RackData rackData;
        std::unique_ptr<Options> options;
    };
}

//==============================================================================
TEST_F (OptionsPanel, TheFirstScanListsTheUnitsAndTicksAndAssignsTheSavedOnesWithoutBeingShown)
{
    std::vector<std::string> profiles { unit (20, "Rack 2"), unit (21, "Rack 1"), unit (22, "Console", 0),
                                        unit (23, "Caf\xe9 3") };
    std::vector<int> hosts { 20, 21, 22, 23 };

    for (int host = 30; host < 36; ++host)
    {
        profiles.push_back (unit (host, "Spare " + std::to_string (host)));
        hosts.push_back (host);
    }

    rackData.savedMac[4] = macOf (21);
    rackData.savedMac[6] = macOf (23);
    start (profiles, hosts);

    EXPECT_EQ (status().getText(), "Status: idle");
    EXPECT_TRUE (status().isVisible());
    EXPECT_EQ (racksFound().getText(), "");
    EXPECT_EQ (labelAt (21, 26).getText(), "Version: 3.3\nArch: x64 64-bit\nOS: Linux\n");
    EXPECT_EQ (options->getBounds(), juce::Rectangle<int> (0, 0, 900, 220));

    // The first tick finds the scan running: the list is refreshed and the button says so. The
    // saved units are ticked by this refresh when they have answered by then at a position with
    // a tick box, and only then. The list keeps the order in which the units answered.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return racksFound().getText().isNotEmpty(); }, 1500));
    EXPECT_EQ (scanButton().getButtonText(), "Discovering...");
    EXPECT_EQ (scanButton().findColour (juce::TextButton::buttonColourId), juce::Colours::darkred);
    EXPECT_TRUE (status().isVisible());
    const auto answeredByFirstTick = combo().getNumItems();

    waitForScanEnd();

    EXPECT_EQ (scanButton().getButtonText(), "Scan Network");
    EXPECT_EQ (scanButton().findColour (juce::TextButton::buttonColourId), juce::Colours::green);
    EXPECT_FALSE (status().isVisible());
    EXPECT_EQ (racksFound().getText(), "Racks Found 9");
    ASSERT_EQ (combo().getNumItems(), 9);

    // The saved units that the first refresh to find units ticked: those among its first eight,
    // which is the refresh at the end of the scan when none had answered by the first tick.
    const juce::StringArray saved { "Rack 1", "Caf" + eAcute + " 3" };
    const auto firstFound = answeredByFirstTick > 0 ? answeredByFirstTick : combo().getNumItems();
    juce::StringArray savedNames;

    for (int p = 0; p < std::min (firstFound, 8); ++p)
    {
        const auto name = combo().getItemText (p).fromFirstOccurrenceOf ("  |  ", false, false);

        if (saved.contains (name))
            savedNames.add (name);
    }

    // Eight tick boxes for the first eight units in order of arrival; the ninth has none.
    for (int k = 0; k < 8; ++k)
    {
        const auto item = combo().getItemText (k);
        const auto name = item.fromFirstOccurrenceOf ("  |  ", false, false);
        EXPECT_TRUE (item.startsWith ("3906 QDX  |  ")) << item;
        EXPECT_EQ (toggle (k).getButtonText(), name);
        EXPECT_TRUE (toggle (k).isVisible());
        EXPECT_TRUE (ipLabel (k).isVisible());
        EXPECT_EQ (toggle (k).getToggleState(), savedNames.contains (name)) << k;
    }

    // The saved units are controlled, in list order in the first free slots, whatever slots
    // they held before; the rack buttons follow the numbers in their names.
    const bool bothSaved = savedNames.size() == 2;
    const bool rack1Listed = savedNames.contains ("Rack 1");
    const auto rack1Slot = bothSaved && positionOf ("Rack 1") > positionOf ("Caf" + eAcute + " 3") ? 1 : 0;
    std::vector<int> firstSlots;

    for (int slot = 0; slot < savedNames.size(); ++slot)
        firstSlots.push_back (slot);

    EXPECT_EQ (assignedSlots(), firstSlots);
    EXPECT_EQ (raisedAddressFlags(), assignedSlots());
    EXPECT_EQ (rackData.selectedRack, savedNames.isEmpty() ? RackData::noRack : 0);

    if (rack1Listed)
    {
        EXPECT_EQ (rackData.racks[(std::size_t) rack1Slot].macText.get(), macOf (21));
        EXPECT_EQ (rackData.racks[(std::size_t) rack1Slot].ipText.get(), ipOf (21));
        EXPECT_EQ (rackData.rackOfUnit[(std::size_t) rackData.rackOrder[0].load()].load(), rack1Slot);
    }

    if (savedNames.contains ("Caf" + eAcute + " 3"))
    {
        EXPECT_EQ (rackData.racks[rack1Listed ? (std::size_t) (1 - rack1Slot) : 0].unitName.get(), "Caf" + eAcute + " 3");
    }

    // The first unit of the list is chosen and its details shown.
    ASSERT_EQ (combo().getSelectedId(), 1);
    const auto firstName = toggle (0).getButtonText();
    const auto firstHost = firstName == "Rack 2" ? 20 : firstName == "Rack 1" ? 21 : firstName.startsWith ("Caf") ? 23
                                                 : firstName.getTrailingIntValue();
    EXPECT_EQ (ipLabel (0).getText(), ipOf (firstHost));
    EXPECT_EQ (details().getText(), "Device Type: 3906 QDX\nName: " + firstName + "\nIP Address: " + ipOf (firstHost)
                                      + "\nMAC Address: " + macOf (firstHost) + "\nFirmware Version: "
                                      + juce::String (firstHost - 10) + "\n");
}

TEST_F (OptionsPanel, TickBoxClicksAssignTheTickedUnitsAndSelectTheFirstOnesRack)
{
    start ({ unit (20, "Rack 2"), unit (21, "Rack 1"), unit (22, "Rack 3") }, { 20, 21, 22 });
    showOnDesktop();
    waitForScanEnd();
    EXPECT_EQ (rackData.controlledCount, 0);
    EXPECT_EQ (rackData.selectedRack, RackData::noRack);
    EXPECT_FALSE (toggle (3).isVisible());
    EXPECT_EQ (toggle (3).getButtonText(), "Rack .....");
    EXPECT_EQ (ipLabel (3).getText(), " ");

    const auto p1 = positionOf ("Rack 1"), p2 = positionOf ("Rack 2"), p3 = positionOf ("Rack 3");

    PeerInput::click (toggle (p3));
    EXPECT_TRUE (toggle (p3).getToggleState());
    EXPECT_EQ (assignedSlots(), (std::vector<int> { 0 }));
    EXPECT_EQ (rackData.racks[0].unitName.get(), "Rack 3");
    EXPECT_EQ (raisedAddressFlags(), (std::vector<int> { 0 }));

    // A refresh selects the rack of the first ticked unit, whichever rack the user had chosen.
    PeerInput::click (toggle (p1));
    rackData.selectedRack = 1;
    PeerInput::click (toggle (p2));
    EXPECT_EQ (rackData.controlledCount, 3);
    EXPECT_EQ (rackData.selectedRack, rackData.rackOfUnit[0].load());
    EXPECT_EQ (rackData.racks[(std::size_t) rackData.rackOfUnit[0].load()].unitName.get(),
               toggle (0).getButtonText());
    EXPECT_EQ (raisedAddressFlags(), (std::vector<int> { 0, 1, 2 })) << "every refresh reconnects every assigned rack";

    std::vector<juce::String> buttonNames;

    for (int position = 0; position < 3; ++position)
        buttonNames.push_back (rackData.racks[(std::size_t) rackData.rackOfUnit[(std::size_t) rackData.rackOrder[(std::size_t) position].load()].load()].unitName.get());

    EXPECT_EQ (buttonNames, (std::vector<juce::String> { "Rack 1", "Rack 2", "Rack 3" }));

    // Unticking the unit of slot 0 frees the slot; it keeps the texts of the unit it served.
    PeerInput::click (toggle (p3));
    EXPECT_EQ (rackData.controlledCount, 2);
    EXPECT_EQ (rackData.unitOfRack[0], -1);
    EXPECT_EQ (rackData.racks[0].unitName.get(), "Rack 3");

    PeerInput::click (toggle (p1));
    PeerInput::click (toggle (p2));
    EXPECT_EQ (rackData.controlledCount, 0);
    EXPECT_EQ (rackData.selectedRack, RackData::noRack);
}

TEST_F (OptionsPanel, ScanNetworkClearsEveryTickAndWhileAScanRunsTheButtonsDoNothing)
{
    start ({ unit (20, "Rack 1"), unit (21, "Rack 2") }, { 20, 21 });
    showOnDesktop();
    waitForScanEnd();
    PeerInput::click (toggle (positionOf ("Rack 1")));
    ASSERT_EQ (rackData.controlledCount, 1);

    // "Scan Network" clears all ticks: the refresh at the first tick of the scan assigns nothing.
    PeerInput::click (button ("Scan Network"));
    EXPECT_FALSE (toggle (0).getToggleState());
    EXPECT_FALSE (toggle (1).getToggleState());
    EXPECT_TRUE (options->isTimerRunning());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return scanButton().getButtonText() == "Discovering..."; }, 2000));
    EXPECT_EQ (rackData.controlledCount, 0);
    EXPECT_EQ (rackData.selectedRack, RackData::noRack);

    // Slot 0 still carries the unit's texts, so "Set To Default" would find it.
    rackData.selectedRack = 5;
    rackData.racks[0].values[5] = 7;
    raisedAddressFlags();

    for (const auto* text : { "Set To Default", "Identify", "Rename", "5718 Control", "Discovering...", "Exit" })
        PeerInput::click (button (text));

    const auto other = positionOf ("Rack 2");
    PeerInput::click (toggle (other));
    EXPECT_TRUE (toggle (other).getToggleState()) << "the tick changes, the refresh waits";
    EXPECT_EQ (rackData.controlledCount, 0);
    EXPECT_EQ (rackData.racks[0].values[5], 7);
    EXPECT_EQ (rackData.dirty[0][5], 0);
    EXPECT_TRUE (raisedAddressFlags().empty());

    // The refresh at the end of the scan takes the new tick in.
    waitForScanEnd();
    EXPECT_EQ (scanButton().getButtonText(), "Scan Network");
    EXPECT_EQ (scanButton().findColour (juce::TextButton::buttonColourId), juce::Colours::green);
    EXPECT_EQ (racksFound().getText(), "Racks Found 2");
    EXPECT_EQ (rackData.controlledCount, 1);
    EXPECT_EQ (rackData.racks[(std::size_t) rackData.rackOfUnit[0].load()].unitName.get(), "Rack 2");
    EXPECT_EQ (linesOfKind ("identify", 20) + linesOfKind ("identify", 21), 0u);
    EXPECT_EQ (linesOfKind ("discovery-open", 20), 2u) << "no third scan";
}

TEST_F (OptionsPanel, SetToDefaultZeroesTheChannelsOfTheSlotThatHoldsTheChosenUnitAndIdentifyReachesIt)
{
    start ({ unit (20, "Rack 1"), unit (21, "Rack 2") }, { 20, 21 });
    showOnDesktop();
    waitForScanEnd();

    struct Case { const char* chosen; int selectedRack; bool zeroed; };
    const Case cases[] { { "Rack 1", 5, true }, { "Rack 1", RackData::noRack, false }, { "Rack 2", 5, false } };

    for (const auto& c : cases)
    {
        rackData.racks[3].macText = macOf (20);    // slot 3 served Rack 1 before
        rackData.selectedRack = c.selectedRack;

        for (int row = 0; row < numParams; ++row)
            for (int slot : { 3, 5 })
                rackData.racks[(std::size_t) slot].values[(std::size_t) row] = 1;

        for (auto& item : rackData.dirty[3])
            item = 0;

        choose (c.chosen);
        PeerInput::click (button ("Set To Default"));

        for (int row = 0; row < numParams; ++row)
        {
            EXPECT_EQ (rackData.racks[3].values[(std::size_t) row], c.zeroed && row < numChannelRows ? 0 : 1) << row;
            EXPECT_EQ (rackData.racks[5].values[(std::size_t) row], 1) << row;
        }

        for (int item = 0; item < RackData::numItems; ++item)
            EXPECT_EQ (rackData.dirty[3][(std::size_t) item], c.zeroed && item < 8 ? 1 : 0) << item;
    }

    choose ("Rack 2");
    EXPECT_TRUE (details().getText().contains ("IP Address: " + ipOf (21) + "\n"));
    PeerInput::click (button ("Identify"));
    EXPECT_TRUE (units->waitForLog ([] (const LogLines& lines)
                                    { return std::any_of (lines.begin(), lines.end(), [] (const auto& l) { return l.kind == "identify"; }); },
                                    std::chrono::seconds (2), UnitsNetwork::address (21)));
    EXPECT_EQ (linesOfKind ("identify", 20), 0u);
}

TEST_F (OptionsPanel, TheSetupDialogShowsThePanelAndItsTimerRunsOnAfterAnEscapeDuringTheScan)
{
    rackData.savedMac[2] = macOf (20);
    start ({ unit (20, "Rack 1") }, { 20 });
    openSetupDialog();
    ASSERT_NE (options->getParentComponent(), nullptr);

    PeerInput::click (button ("Exit"));
    runMessageLoop (50);
    EXPECT_NE (options->getParentComponent(), nullptr) << "Exit does nothing while a scan runs";

    PeerInput::press (*options, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (setupDialogCloses());
    EXPECT_TRUE (options->isTimerRunning());

    // The scan reaches the rack assignment with the dialog closed.
    waitForScanEnd();
    EXPECT_EQ (rackData.controlledCount, 1);

    // Opened again, the panel shows what it showed; "Exit" now closes it.
    openSetupDialog();
    EXPECT_TRUE (toggle (0).isShowing());
    EXPECT_TRUE (toggle (0).getToggleState());
    PeerInput::click (button ("Exit"));
    EXPECT_TRUE (setupDialogCloses());
    EXPECT_FALSE (options->isTimerRunning());

    // A scan started in the dialog goes on being watched when the dialog closes during it.
    openSetupDialog();
    PeerInput::click (button ("Scan Network"));
    PeerInput::press (*options, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (setupDialogCloses());
    EXPECT_TRUE (options->isTimerRunning());
    ASSERT_TRUE (runMessageLoopUntil ([this] { return scanButton().getButtonText() == "Discovering..."; }, 1500));
    waitForScanEnd();
    EXPECT_EQ (scanButton().getButtonText(), "Scan Network");
}

TEST_F (OptionsPanel, RenameSendsTheTypedNameAsUtf8BytesAndRefreshesTheList)
{
    rackData.savedMac[0] = macOf (20);
    start ({ unit (20, "Caf\xe9 1"), unit (21, "Rack 2") }, { 20, 21 });
    showOnDesktop();
    waitForScanEnd();
    const auto position = positionOf ("Caf" + eAcute + " 1");
    choose ("Caf" + eAcute + " 1");
    raisedAddressFlags();

    const auto typedName = "Zo" + eAcute + " 7";
    {
        InRenameDialog script ([&] (juce::DialogWindow& dialog, RenameDeviceScreen&)
        {
            PeerInput::type (dialog, typedName);
            PeerInput::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
        });
        PeerInput::click (button ("Rename"));
        EXPECT_EQ (script.title, "Rename Device:3906 QDX on " + ipOf (20));
        EXPECT_EQ (script.presentName, "Caf" + eAcute + " 1");
    }

    const auto requests = [this]
    {
        std::vector<std::vector<std::uint8_t>> found;

        for (const auto& line : units->log (UnitsNetwork::address (20)))
            if (line.kind == "discovery-request" && line.bytes.size() == 43)
                found.push_back (line.bytes);

        return found;
    };

    const auto sent = requests();
    ASSERT_EQ (sent.size(), 1u);
    const std::vector<std::uint8_t> nameBytes { 'Z', 'o', 0xc3, 0xa9, ' ', '7', 0 };
    EXPECT_EQ (std::vector<std::uint8_t> (sent[0].begin() + 12, sent[0].begin() + 19), nameBytes);

    // The unit's reply, merged into the list, shows the name's bytes one character each.
    const auto shownName = "Zo" + juce::String::charToString (0xc3) + juce::String::charToString (0xa9) + " 7";
    EXPECT_EQ (toggle (position).getButtonText(), shownName);
    EXPECT_EQ (rackData.racks[0].unitName.get(), shownName);
    EXPECT_EQ (combo().getSelectedId(), position + 1);
    EXPECT_EQ (raisedAddressFlags(), (std::vector<int> { 0 }));

    // An emptied name sends nothing but refreshes all the same; Escape does neither.
    for (const bool escape : { false, true })
    {
        InRenameDialog script ([&] (juce::DialogWindow& dialog, RenameDeviceScreen&)
        {
            PeerInput::press (dialog, juce::KeyPress (escape ? juce::KeyPress::escapeKey : juce::KeyPress::backspaceKey));

            if (! escape)
                PeerInput::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
        });
        PeerInput::click (button ("Rename"));
        EXPECT_EQ (script.presentName, shownName);
        EXPECT_EQ (requests().size(), 1u);
        EXPECT_EQ (raisedAddressFlags(), escape ? std::vector<int>() : std::vector<int> { 0 });
    }
}

TEST_F (OptionsPanel, TheRackThreadsLinkToTheAssignedUnitsAndEveryRefreshLinksThemAgain)
{
    rackData.savedMac[0] = macOf (20);
    rackData.savedMac[1] = macOf (21);
    start ({ unit (20, "Rack 1"), unit (21, "Rack 2") }, { 20, 21 });
    showOnDesktop();
    waitForScanEnd();
    ASSERT_EQ (rackData.controlledCount, 2);

    // Every refresh of the scan relinks the assigned units, so how often they were linked
    // during it depends on how the scan's refreshes fall within the threads' start delay.
    // Started now, after the last refresh of the scan, each thread links its unit once.
    std::array<std::unique_ptr<RackComms>, 2> rackThreads { std::make_unique<RackComms> (&rackData, 0),
                                                            std::make_unique<RackComms> (&rackData, 1) };

    const auto slotOf = [this] (int host)
    {
        return rackData.racks[0].ipText.get() == ipOf (host) ? 0 : 1;
    };
    const auto linked = [&] (int host)
    {
        return rackData.racks[(std::size_t) slotOf (host)].values[ParamRow::adat] == 1;
    };

    ASSERT_TRUE (runMessageLoopUntil ([&] { return linked (20) && linked (21); }, 8000));
    ASSERT_EQ (linesOfKind ("open", 20), 1u);
    ASSERT_EQ (linesOfKind ("open", 21), 1u);

    // Unticking one unit drops its link; the refresh links the other one again, up to the
    // link-start message.
    PeerInput::click (toggle (positionOf ("Rack 2")));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return linesOfKind ("close", 21) == 1; }, 3000));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return linesOfKind ("open", 20) == 2 && linkStarts (20) == 2; }, 3000));
    EXPECT_EQ (linesOfKind ("open", 21), 1u);
    // The unit sees the close as the link shuts down; its lamp goes dark right after that.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! linked (21); }, 1000));

    rackThreads = {};
}

TEST_F (OptionsPanel, AUnitThatAnswersARenameWithAnotherTypeStaysListedWithoutATickBox)
{
    start ({ unit (20, "Rack 1"), unit (21, "Rack 2"), unit (22, "Rack 3") }, { 20, 21, 22 });
    showOnDesktop();
    waitForScanEnd();

    for (int k = 0; k < 3; ++k)
        PeerInput::click (toggle (k));

    ASSERT_EQ (rackData.controlledCount, 3);
    EXPECT_EQ (options->createComponentSnapshot ({ 900, 220 }).getPixelAt (5, 170), juce::Colours::darkgrey);

    // The unit in the middle of the list answers the rename as a type without a table row.
    const auto middle = combo().getItemText (1).fromFirstOccurrenceOf ("  |  ", false, false);
    const auto host = middle.getTrailingIntValue() + 19;
    units->command ("type " + UnitsNetwork::address (host) + " 7");
    choose (middle);
    {
        InRenameDialog script ([] (juce::DialogWindow& dialog, RenameDeviceScreen&)
        {
            PeerInput::type (dialog, "Odd 9");
            PeerInput::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
        });
        PeerInput::click (button ("Rename"));
    }

    EXPECT_EQ (combo().getItemText (1), "  |  Odd 9");
    EXPECT_TRUE (details().getText().startsWith ("Device Type: \nName: Odd 9\n")) << details().getText();
    EXPECT_EQ (racksFound().getText(), "Racks Found 3");
    EXPECT_FALSE (toggle (1).isVisible());
    EXPECT_EQ (toggle (1).getButtonText(), "Rack .....");
    EXPECT_TRUE (toggle (0).isVisible());
    EXPECT_TRUE (toggle (2).isVisible());
    EXPECT_EQ (ipLabel (2).getText(), ipOf (combo().getItemText (2).getTrailingIntValue() + 19));
    EXPECT_EQ (rackData.controlledCount, 2);

    for (int unitNumber = 0; unitNumber < 2; ++unitNumber)
        EXPECT_NE (rackData.racks[(std::size_t) rackData.rackOfUnit[(std::size_t) unitNumber].load()].ipText.get(), ipOf (host));
}

//==============================================================================
namespace
{
    /** Sweeps that every host of the network answers at once end in a fraction of the timer's
        500 ms. The test keeps the message thread, and with it the panel's timer, from running
        until each probe of the sweep has had its answer and gone, so that no tick sees the
        sweep run: only its end is left to be seen. */
    class OptionsPanelWithEveryHostAnswering : public OptionsPanel
    {
    protected:
        static constexpr std::size_t hostsSwept = 253;

        void start()
        {
            std::vector<std::string> profiles;
            std::vector<int> hosts;

            for (int host = 2; host <= 254; ++host)
            {
                const bool rack = host == 20 || host == 21;
                profiles.push_back (unit (host, rack ? "Rack " + std::to_string (host - 19) : "Filler", rack ? 1 : 0));
                hosts.push_back (host);
            }

            OptionsPanel::start (profiles, hosts);
        }

        void holdUntilSweepsEnded (std::size_t sweeps)
        {
            ASSERT_TRUE (units->waitForLog ([sweeps] (const LogLines& lines)
                                            {
                                                return (std::size_t) std::count_if (lines.begin(), lines.end(),
                                                                                    [] (const auto& l) { return l.kind == "discovery-close"; })
                                                         == sweeps * hostsSwept;
                                            },
                                            std::chrono::seconds (10)));
        }

        /** The filler at the host answers the next sweep as a controllable unit. */
        void makeControllable (int host)
        {
            units->command ("type " + UnitsNetwork::address (host) + " 1");
        }
    };
}

TEST_F (OptionsPanelWithEveryHostAnswering, ASweepThatEndsBetweenTwoTicksIsListedAtStartAfterScanNetworkAndWhenTheDialogCloses)
{
    // At start: the first tick comes after the sweep has ended.
    start();
    holdUntilSweepsEnded (1);
    openSetupDialog();
    waitForScanEnd();
    EXPECT_EQ (racksFound().getText(), "Racks Found 2");
    EXPECT_FALSE (status().isVisible());
    EXPECT_TRUE (toggle (0).isVisible());
    EXPECT_TRUE (toggle (1).isVisible());

    // After "Scan Network": the sweep that it starts ends before the timer's first tick.
    makeControllable (22);
    PeerInput::click (button ("Scan Network"));
    holdUntilSweepsEnded (2);
    waitForScanEnd();
    EXPECT_EQ (racksFound().getText(), "Racks Found 3");
    EXPECT_EQ (scanButton().getButtonText(), "Scan Network");
    EXPECT_EQ (scanButton().findColour (juce::TextButton::buttonColourId), juce::Colours::green);

    // The dialog closed right after such a sweep, before any tick, by "Exit" or by Escape: the
    // panel takes the sweep's end in as it closes.
    struct Closing { int newUnitHost; bool escape; };

    for (const auto& closing : { Closing { 23, false }, Closing { 24, true } })
    {
        makeControllable (closing.newUnitHost);
        PeerInput::click (button ("Scan Network"));
        holdUntilSweepsEnded ((std::size_t) closing.newUnitHost - 20);

        if (closing.escape)
            PeerInput::press (*options, juce::KeyPress (juce::KeyPress::escapeKey));
        else
            PeerInput::click (button ("Exit"));

        EXPECT_TRUE (setupDialogCloses());
        EXPECT_EQ (racksFound().getText(), "Racks Found " + juce::String (closing.newUnitHost - 19)) << closing.escape;
        EXPECT_FALSE (options->isTimerRunning());
        openSetupDialog();
    }
}

// A record may name any address: 127.0.0.1, the computer's own, another host. The unit is the
// host that answered, and that is where the rack's link, the rename and the identify must go.
TEST_F (OptionsPanel, AUnitIsListedAndReachedAtTheAddressThatAnsweredNotTheOneItsRecordNames)
{
    rackData.savedMac[0] = macOf (20);
    start ({ unit (20, "Rack 1") + ",record-ip=" + ipOf (21).toStdString(), unit (21, "Rack 2") }, { 20, 21 });
    auto rackThread = std::make_unique<RackComms> (&rackData, 0);
    showOnDesktop();
    waitForScanEnd();

    ASSERT_EQ (rackData.controlledCount, 1);
    EXPECT_EQ (rackData.racks[0].unitName.get(), "Rack 1");
    EXPECT_EQ (rackData.racks[0].ipText.get(), ipOf (20));
    EXPECT_EQ (ipLabel (positionOf ("Rack 1")).getText(), ipOf (20));
    choose ("Rack 1");
    EXPECT_TRUE (details().getText().contains ("IP Address: " + ipOf (20) + "\n")) << details().getText();
    EXPECT_TRUE (runMessageLoopUntil ([this] { return linesOfKind ("open", 20) > 0; }, 5000));

    PeerInput::click (button ("Identify"));
    EXPECT_TRUE (runMessageLoopUntil ([this] { return linesOfKind ("identify", 20) == 1; }, 2000));

    {
        InRenameDialog script ([] (juce::DialogWindow& dialog, RenameDeviceScreen&)
        {
            PeerInput::type (dialog, "Rack 7");
            PeerInput::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
        });
        PeerInput::click (button ("Rename"));
        EXPECT_EQ (script.title, "Rename Device:3906 QDX on " + ipOf (20));
    }

    EXPECT_EQ (toggle (positionOf ("Rack 7")).getButtonText(), "Rack 7");
    EXPECT_EQ (ipLabel (positionOf ("Rack 7")).getText(), ipOf (20)) << "the rename's reply names the other address too";
    EXPECT_EQ (rackData.racks[0].ipText.get(), ipOf (20));

    for (const auto* kind : { "open", "identify" })
        EXPECT_EQ (linesOfKind (kind, 21), 0u) << kind;

    EXPECT_EQ (linesOfKind ("discovery-request", 21), 1u) << "the sweep's query alone";
    EXPECT_EQ (linesOfKind ("discovery-request", 20), 3u) << "the query, the identify and the rename";
    rackThread.reset();
}

// Typed through the dialog, sent through the discovery: the bytes that reach the unit end on a
// whole character, "a" and fourteen of the fifteen "é", and the rest of the field is zero.
TEST_F (OptionsPanel, ARenameOfMoreThanThirtyBytesReachesTheUnitCutAfterItsLastWholeCharacter)
{
    start ({ unit (20, "Rack 1") }, { 20 });
    showOnDesktop();
    waitForScanEnd();
    choose ("Rack 1");

    const auto typedName = "a" + juce::String::repeatedString (eAcute, 15);   // 16 characters, 31 bytes
    {
        InRenameDialog script ([&] (juce::DialogWindow& dialog, RenameDeviceScreen&)
        {
            PeerInput::type (dialog, typedName);
            PeerInput::press (dialog, juce::KeyPress (juce::KeyPress::returnKey));
        });
        PeerInput::click (button ("Rename"));
    }

    std::vector<std::uint8_t> field;

    for (const auto& line : units->log (UnitsNetwork::address (20)))
        if (line.kind == "discovery-request" && line.bytes.size() == 43)
            field.assign (line.bytes.begin() + 12, line.bytes.end());

    std::vector<std::uint8_t> expected { 'a' };

    for (int i = 0; i < 14; ++i)
        expected.insert (expected.end(), { 0xc3, 0xa9 });

    expected.resize (31, 0);
    EXPECT_EQ (field, expected);

    // The unit's reply carries those 29 bytes, shown one character each.
    juce::String shown ("a");

    for (int i = 0; i < 14; ++i)
        shown += juce::String::charToString (0xc3) + juce::String::charToString (0xa9);

    EXPECT_EQ (toggle (0).getButtonText(), shown);
}
