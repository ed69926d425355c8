/*
 * Runs the network-control panel: it lays out the controls, starts a discovery and turns its
 * results into tick boxes, a unit list and a rack assignment. The discovery's list is copied into
 * deviceCopy, and the display and button code reads only that copy. A position p in the copy ties
 * the parts together: tick box p, address label p and combo id p + 1 belong to the same unit. A
 * timer tick calls followScanState, which acts only when the scan state has changed and then goes
 * through refreshDeviceList. While a scan runs, button clicks start no action.
 */
#include "ui/Options.h"

#include "comms/DeviceTypeInfo.h"
#include "comms/NetworkDiscovery.h"
#include "ui/DeviceTexts.h"
#include "ui/RackAssignment.h"
#include "ui/RenameDeviceScreen.h"
#include "ui/SiblingApplication.h"

namespace
{
    const juce::Colour defaultsColour (0xff2f5779);
    const juce::Colour noticeColour (0xffe8e801);
    const juce::String emptyToggleText ("Rack .....");
    const juce::String emptyAddressText (" ");

    juce::Font regularFont (float height)
    {
        return juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular");
    }

    // The parent keeps only a raw pointer to the control, as addAndMakeVisible takes no ownership
    // here. The caller must store the returned pointer for as long as the control is to be shown,
    // because destroying a JUCE component also removes it from its parent. The helpers below work
    // the same way.
    std::unique_ptr<juce::GroupComponent> makeGroup (juce::Component& parent, const juce::String& text,
                                                     juce::Rectangle<int> bounds)
    {
        auto group = std::make_unique<juce::GroupComponent> (juce::String(), text);
        parent.addAndMakeVisible (group.get());
        group->setBounds (bounds);
        return group;
    }

    std::unique_ptr<juce::TextButton> makeButton (juce::Component& parent, juce::Button::Listener& listener,
                                                  const juce::String& text, juce::Colour colour,
                                                  juce::Colour textColour, juce::Rectangle<int> bounds)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        parent.addAndMakeVisible (button.get());
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setColour (juce::TextButton::textColourOffId, textColour);
        button->addListener (&listener);
        button->setBounds (bounds);
        return button;
    }

    std::unique_ptr<juce::Label> makeLabel (juce::Component& parent, const juce::String& text, juce::Colour colour,
                                            juce::Rectangle<int> bounds)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), text);
        parent.addAndMakeVisible (label.get());
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, colour);
        label->setBounds (bounds);
        return label;
    }

    std::unique_ptr<juce::Label> makeTextLabel (juce::Component& parent, const juce::String& text, juce::Colour colour,
                                                juce::Rectangle<int> bounds, float fontHeight, juce::Justification justification)
    {
        auto label = makeLabel (parent, text, colour, bounds);
        label->setFont (regularFont (fontHeight));
        label->setJustificationType (justification);
        return label;
    }
}

//==============================================================================
Options::Options (juce::Component* mainScreenToKeep, ScreenOptions* ownerToKeep, RackData* sharedRackData)
    : mainScreen (mainScreenToKeep), owner (ownerToKeep), rackData (sharedRackData)
{
    racksGroup = makeGroup (*this, "Select Racks to Control", { 580, 3, 280, 210 });

    for (int k = 0; k < numToggles; ++k)
    {
        // Row k sits at y = 20 + 20 * k, so row 3 starts at 80. The address labels below use the
        // same formula, which keeps the two columns level; change both together.
        auto& toggle = rackToggles[(std::size_t) k];
        toggle = std::make_unique<juce::ToggleButton> (emptyToggleText);
        // Added without being made visible: a tick box appears only when showListedUnits finds a
        // controllable unit at its position.
        addChildComponent (toggle.get());
        toggle->setColour (juce::ToggleButton::textColourId, juce::Colours::antiquewhite);
        toggle->addListener (this);
        toggle->setBounds (590, 20 + 20 * k, 235, 24);
    }

    for (int k = 0; k < numToggles; ++k)
    {
        auto& label = ipLabels[(std::size_t) k];
        label = makeLabel (*this, {}, juce::Colours::antiquewhite, { 740, 20 + 20 * k, 235, 24 });
        label->setVisible (false);
    }

    networkGroup = makeGroup (*this, "Network Control", { 180, 3, 390, 210 });
    informationGroup = makeGroup (*this, "Information", { 13, 3, 160, 155 });

    exitButton = makeButton (*this, *this, "Exit", juce::Colours::darkred, juce::Colours::aliceblue, { 30, 179, 70, 24 });
    versionLabel = makeTextLabel (*this, {}, juce::Colours::aliceblue, { 21, 26, 405, 75 }, 15.0f, juce::Justification::centredLeft);
    scanButton = makeButton (*this, *this, "Scan Network", juce::Colours::green, juce::Colours::white, { 195, 179, 115, 24 });
    defaultsButton = makeButton (*this, *this, "Set To Default", defaultsColour, juce::Colours::white, { 320, 179, 100, 24 });
    consoleAppButton = makeButton (*this, *this, "5718 Control", juce::Colours::darkcyan, juce::Colours::white, { 445, 179, 110, 24 });
    renameButton = makeButton (*this, *this, "Rename", juce::Colours::darkslategrey, juce::Colours::white, { 435, 28, 65, 24 });
    identifyButton = makeButton (*this, *this, "Identify", juce::Colours::darkslategrey, juce::Colours::white, { 507, 28, 55, 24 });
    racksFoundLabel = makeTextLabel (*this, {}, noticeColour, { 220, 149, 168, 24 }, 18.0f, juce::Justification::centredLeft);
    deviceInfoLabel = makeTextLabel (*this, {}, juce::Colours::antiquewhite, { 220, 55, 370, 118 }, 18.0f, juce::Justification::topLeft);

    deviceCombo = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (deviceCombo.get());
    deviceCombo->setEditableText (false);
    deviceCombo->setJustificationType (juce::Justification::centredLeft);
    deviceCombo->setTextWhenNothingSelected ({});
    deviceCombo->setTextWhenNoChoicesAvailable ("(no choices)");
    deviceCombo->addListener (this);
    deviceCombo->setBounds (200, 28, 240, 24);

    statusLabel = makeTextLabel (*this, "Status: idle", noticeColour, { 220, 90, 362, 24 }, 18.0f, juce::Justification::centredLeft);

    // The timer callback, the button handler and parentHierarchyChanged all dereference the
    // discovery, so it has to exist before the timer starts and before the panel is put into a
    // window.
    discovery = std::make_shared<NetworkDiscovery>();
    setSize (width, height);
    startTimer (scanPollMs);
    updateVersionText();
}

Options::~Options()
{
    // The children go first, then the list copy and the discovery, which joins its threads.
    statusLabel.reset();
    deviceCombo.reset();
    deviceInfoLabel.reset();
    racksFoundLabel.reset();
    identifyButton.reset();
    renameButton.reset();
    consoleAppButton.reset();
    defaultsButton.reset();
    scanButton.reset();
    versionLabel.reset();
    exitButton.reset();
    informationGroup.reset();
    networkGroup.reset();

    for (auto& label : ipLabels)
        label.reset();

    for (auto& toggle : rackToggles)
        toggle.reset();

    racksGroup.reset();
    deviceCopy.clear();
    discovery.reset();
}

//==============================================================================
void Options::refreshDeviceList()
{
    {
        // The mutex is held just for the copy. The assignment and the control updates below can
        // take their time without blocking a thread that needs the list.
        const std::lock_guard<std::mutex> lock (discovery->devicesMutex);
        deviceCopy = discovery->devices;
    }

    racksFoundLabel->setText ("Racks Found " + juce::String ((int) deviceCopy.size()), juce::dontSendNotification);

    const auto* remembered = selectedUnit();
    const auto rememberedIp = remembered != nullptr ? DeviceTexts::ipText (*remembered) : juce::String();

    // Saved units are ticked once, at the first refresh that has units; an empty list leaves the
    // flag set for a later one. Ticking has to come before the assignment, because
    // controlledPositions reads the tick boxes. After that the user's own ticks stand and are not
    // overridden from the saved addresses.
    if (! deviceCopy.empty() && firstRefresh)
    {
        firstRefresh = false;
        tickSavedUnits();
    }

    RackAssignment::assign (*rackData, deviceCopy, controlledPositions());
    showListedUnits();
    fillDeviceCombo (rememberedIp);
    showDeviceInfo();
    // Raised last, when the new assignment is already in RackData, so that whoever reacts to the
    // flag finds the finished state.
    rackData->refreshViews = 1;
}

// With nothing selected the label keeps its old text. A caller that needs it blank must clear it
// first, as followScanState does.
void Options::showDeviceInfo()
{
    const auto* unit = selectedUnit();

    if (unit == nullptr)
        return;

    deviceInfoLabel->setColour (juce::Label::textColourId, juce::Colours::antiquewhite);
    deviceInfoLabel->setText ("Device Type: " + DeviceTexts::typeName (unit->getDeviceType()) + "\n"
                              + "Name: " + DeviceTexts::name (*unit) + "\n"
                              + "IP Address: " + DeviceTexts::ipText (*unit) + "\n"
                              + "MAC Address: " + DeviceTexts::macText (*unit) + "\n"
                              + "Firmware Version: " + juce::String ((int) unit->getFirmwareVersion()) + "\n",
                              juce::dontSendNotification);
}

void Options::updateVersionText()
{
    const auto systemName = juce::SystemStats::getOperatingSystemName();
    // A name containing "OSX" is replaced as a whole, so a version number in it is dropped: "Mac
    // OSX 10.15" is shown as "macOS". Other names are shown unchanged.
    const auto os = systemName.contains ("OSX") ? juce::String ("macOS") : systemName;

    versionLabel->setText ("Version: 3.3\nArch: x64 64-bit\nOS: " + os + "\n", juce::dontSendNotification);
}

//==============================================================================
void Options::mouseDown (const juce::MouseEvent&)   {}
void Options::mouseUp (const juce::MouseEvent&)     {}

void Options::parentHierarchyChanged()
{
    // Once the panel has been taken out of its parent with no scan running, one last look picks up
    // a scan that ended since the previous tick, and polling stops. During a scan the timer is
    // left running, so the end is still noticed while the panel is hidden; followScanState then
    // stops it.
    if (getParentComponent() == nullptr && ! scanRunning())
    {
        followScanState();
        stopTimer();
    }
}

void Options::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkgrey);
}

void Options::resized() {}

void Options::timerCallback()
{
    followScanState();
}

void Options::buttonClicked (juce::Button* button)
{
    // This holds for Exit too. A tick box clicked during a scan still changes its own state, since
    // JUCE toggles it before calling the listener; the refresh at the end of the scan then reads
    // that state.
    if (scanRunning())
        return;

    if (button == exitButton.get())              exit();
    else if (button == scanButton.get())         scanNetwork();
    else if (button == renameButton.get())       renameUnit();
    else if (button == defaultsButton.get())     setToDefault();
    else if (button == consoleAppButton.get())   openConsoleApp();
    else if (button == identifyButton.get())     identifyUnit();
    else                                         refreshDeviceList();   // a tick box
}

void Options::textEditorTextChanged (juce::TextEditor&)         {}
void Options::textEditorReturnKeyPressed (juce::TextEditor&)    {}
void Options::textEditorEscapeKeyPressed (juce::TextEditor&)    {}
void Options::textEditorFocusLost (juce::TextEditor&)           {}

// Reached by the user's choice and by the asynchronous notification that fillDeviceCombo sends
// when it falls back to the first unit.
void Options::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (comboBox == deviceCombo.get())
        showDeviceInfo();
}

//==============================================================================
const DeviceRecord* Options::selectedUnit() const
{
    const auto id = deviceCombo->getSelectedId();

    if (id < 1 || id > (int) deviceCopy.size())
        return nullptr;

    return &deviceCopy[(std::size_t) id - 1];
}

bool Options::scanRunning() const
{
    return ! discovery->scanIdle;
}

//==============================================================================
void Options::exit()
{
    // The timer is about to stop, so a scan that ended since the last tick is taken in now. The
    // value 1 becomes the result of the modal window that holds the panel.
    followScanState();
    stopTimer();
    getTopLevelComponent()->exitModalState (1);
}

void Options::scanNetwork()
{
    showDeviceInfo();
    // The timer stops itself after a finished scan, so a new scan has to start it again.
    startTimer (scanPollMs);
    discovery->startScan();

    // A tick belongs to a list position, not to a unit, and the new scan may put another unit
    // there. The boxes are cleared silently, as a notification would run buttonClicked for them.
    // The rack assignment follows at the next refresh.
    for (auto& toggle : rackToggles)
        toggle->setToggleState (false, juce::dontSendNotification);
}

void Options::renameUnit()
{
    const auto* unit = selectedUnit();

    if (unit == nullptr)
        return;

    // The dialog's loop lets the timer replace the list copy, so the values are taken now.
    const auto deviceType = unit->getDeviceType();
    // Copied before the dialog opens; the unit pointer must not be used after runModal.
    const auto ip = DeviceTexts::ipText (*unit);
    const auto name = DeviceTexts::name (*unit);

    auto screen = std::make_unique<RenameDeviceScreen>();
    screen->enteredName = name;
    screen->newNameEdit->setText (name, juce::dontSendNotification);

    juce::DialogWindow::LaunchOptions dialog;
    dialog.dialogTitle = "Rename Device:" + DeviceTexts::typeName (deviceType) + " on " + ip;
    dialog.dialogBackgroundColour = juce::Colours::slategrey;
    // The dialog does not own the screen, so enteredName can still be read after the dialog has
    // closed.
    dialog.content.setNonOwned (screen.get());
    dialog.componentToCentreAround = this;
    dialog.escapeKeyTriggersCloseButton = true;
    dialog.useNativeTitleBar = false;
    dialog.resizable = false;

    // A result of 0 means the dialog was dismissed, for example with Escape: nothing is sent and
    // the list stays as it is. A confirmed but empty name sends no rename either, yet still
    // refreshes the list.
    if (dialog.runModal() == 0)
        return;

    if (screen->enteredName.isNotEmpty())
        discovery->renameDevice (ip.toStdString(), screen->enteredName.toStdString(), deviceType);

    refreshDeviceList();
}

// Zeroes the channel rows of the rack that holds the unit chosen in the combo. The rack is found
// by MAC text, so it need not be the selected rack, although some rack must be selected. A unit
// that is assigned to no rack matches no slot, and nothing changes.
void Options::setToDefault()
{
    const auto* unit = selectedUnit();

    if (unit == nullptr || rackData->selectedRack == RackData::noRack)
        return;

    const auto mac = DeviceTexts::macText (*unit);

    for (int slot = 0; slot < RackData::numRacks; ++slot)
    {
        if (rackData->racks[(std::size_t) slot].macText != mac)
            continue;

        for (int row = 0; row < numChannelRows; ++row)
            rackData->racks[(std::size_t) slot].values[(std::size_t) row] = 0;

        // A second loop, so that no flag goes up before all the rows are zero. Flags are kept per
        // item, not per row: if rows share an item, raising its flag inside the first loop could
        // announce values that are not yet written.
        for (int row = 0; row < numChannelRows; ++row)
            rackData->dirty[(std::size_t) slot][(std::size_t) rowItem[(std::size_t) row]] = 1;

        return;
    }
}

void Options::openConsoleApp()
{
    // Does nothing until at least one unit has been found.
    if (! deviceCopy.empty())
        SiblingApplication::open (SiblingApplication::consoleBundlePath);
}

void Options::identifyUnit()
{
    if (const auto* unit = selectedUnit())
        discovery->identifyDevice (DeviceTexts::ipText (*unit).toStdString(), unit->getDeviceType());
}

//==============================================================================
void Options::tickSavedUnits()
{
    for (std::size_t p = 0; p < deviceCopy.size() && p < (std::size_t) numToggles; ++p)
    {
        const auto mac = DeviceTexts::macText (deviceCopy[p]);

        for (const auto& saved : rackData->savedMac)
            if (saved == mac)
                rackToggles[p]->setToggleState (true, juce::dontSendNotification);
    }
}

// Returns positions in deviceCopy, in ascending order, not units. Units beyond the last tick box
// can't be chosen, and a ticked position counts only if its unit has the controlled type, because
// tickSavedUnits doesn't check the type.
std::vector<std::size_t> Options::controlledPositions() const
{
    std::vector<std::size_t> positions;

    for (std::size_t p = 0; p < deviceCopy.size() && p < (std::size_t) numToggles; ++p)
        if (deviceCopy[p].getDeviceType() == controlledDeviceType && rackToggles[p]->getToggleState())
            positions.push_back (p);

    return positions;
}

void Options::showListedUnits()
{
    for (std::size_t p = 0; p < (std::size_t) numToggles; ++p)
    {
        // Units of other types keep their place in the list, so their row stays empty. With
        // another type at position 0 and a controllable unit at position 1, box 0 is hidden and
        // box 1 is shown on the second row.
        const bool listed = p < deviceCopy.size() && deviceCopy[p].getDeviceType() == controlledDeviceType;
        auto& toggle = *rackToggles[p];
        auto& label = *ipLabels[p];

        toggle.setButtonText (listed ? DeviceTexts::name (deviceCopy[p]) : emptyToggleText);
        toggle.setVisible (listed);
        label.setText (listed ? DeviceTexts::ipText (deviceCopy[p]) : emptyAddressText, juce::dontSendNotification);
        label.setVisible (listed);
    }
}

void Options::fillDeviceCombo (const juce::String& rememberedIp)
{
    // Cleared silently, so that comboBoxChanged doesn't run while the list is being rebuilt.
    deviceCombo->clear (juce::dontSendNotification);

    for (std::size_t p = 0; p < deviceCopy.size(); ++p)
        deviceCombo->addItem (DeviceTexts::typeName (deviceCopy[p].getDeviceType()) + "  |  " + DeviceTexts::name (deviceCopy[p]),
                              (int) p + 1);

    for (std::size_t p = 0; p < deviceCopy.size(); ++p)
    {
        if (DeviceTexts::ipText (deviceCopy[p]) == rememberedIp)
        {
            // No notification is needed here, as refreshDeviceList calls showDeviceInfo right
            // after this method.
            deviceCombo->setSelectedId ((int) p + 1, juce::dontSendNotification);
            return;
        }
    }

    if (! deviceCopy.empty())
        deviceCombo->setSelectedId (1, juce::sendNotificationAsync);
}

void Options::showScanState (bool scanning)
{
    scanButton->setButtonText (scanning ? "Discovering..." : "Scan Network");
    scanButton->setColour (juce::TextButton::buttonColourId, scanning ? juce::Colours::darkred : juce::Colours::green);
}

void Options::followScanState()
{
    // The count is read before the flag: the scan thread counts a scan only after setting the
    // flag, so the look that sees a scan counted also sees that it has ended.
    const std::uint32_t ended = discovery->scansEnded;
    const bool idle = discovery->scanIdle;

    // Both values are compared because the flag alone misses a short scan: if one starts and ends
    // between two ticks, idle is true both times, but the count goes from 0 to 1. An unchanged
    // look returns without stopping the timer, so a tick that comes before the scan has begun
    // doesn't end the polling.
    if (idle == lastIdle && ended == lastScansEnded)
        return;

    lastIdle = idle;
    lastScansEnded = ended;
    refreshDeviceList();
    // Cleared after the refresh, which has just filled it. The details stay blank at the start of
    // a scan and are written again below once it is idle; if no unit was found, the label remains
    // empty.
    deviceInfoLabel->setText ({}, juce::dontSendNotification);
    showScanState (! idle);

    if (idle)
    {
        statusLabel->setVisible (false);
        showDeviceInfo();
        stopTimer();
    }
}
