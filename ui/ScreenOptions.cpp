/*
 * Runs the top bar and the channel labels: rack buttons, Save, Load, Setup and Lock, and a name
 * and a notes editor per channel. The shared rack data is the meeting point: clicks and edits
 * write values and flags into it, and a 100 ms timer reads it back to update the buttons and
 * editors. A rack button stands for a position, which leads through rackOrder to a unit and
 * through rackOfUnit to a slot. Settings are read when the object is built and written when it is
 * destroyed, so the rack data must outlive it.
 */
#include "ui/ScreenOptions.h"

#include "app/GuiConstants.h"
#include "ui/LabelText.h"
#include "ui/RackSettings.h"
#include "ui/StoreFile.h"
#include "ui/StoredText.h"

namespace
{
    const juce::Colour selectedRackColour (0xff2f5779);
    const juce::Colour rackTextColour (0xffd8d9db);
    const juce::Colour editorOutline (0xff555555);

    // Buttons and editors share one pitch, so column i starts at 79 + 116 * i and 74 + 116 * i:
    // for i = 7 that is 891 and 886. An editor is 115 wide, which leaves one pixel between
    // neighbours.
    constexpr int rackButtonX = 79, buttonPitch = 116, editorX = 74;
    constexpr int nameY = 253, nameHeight = 27, notesY = 285, notesHeight = 50;

    const juce::String storeHeading ("Last Loaded Store:\n");
    const juce::String invalidTitle ("Invalid Characters/Text");
    const juce::String invalidText ("Label/Notes cannot contain reserved characters/text. Please only use "
                                    "alpha-numeric characters and (space)  (dash) - (underscore) _ (slash) / "
                                    "(period) . (asterix) * (brackets) ( )");

    juce::Font regularFont (float height)
    {
        juce::Font font (height, juce::Font::plain);
        font.setTypefaceStyle ("Regular");
        return font;
    }

    const juce::String storeExtension (".bin");

    /** Draws the main screen again, once a window of the framework that lay over it has gone.
        On X11 the framework destroys such a window and then waits for the server, which takes
        the main window's exposure events off the connection unread: nothing dispatches them
        before the next input, and the main window goes on showing the closed window. The paint
        that this asks for comes from the message loop, after the window has been destroyed. */
    void redraw (juce::Component* mainScreen)
    {
        mainScreen->repaint();
    }

    /** The same, for a window that the framework closes and deletes by itself later on. */
    juce::ModalComponentManager::Callback* redrawWhenClosed (juce::Component* mainScreen)
    {
        // The plus turns the lambda into a plain function pointer, which the template needs to
        // deduce its component type. The callback is handed over to the modal manager, which
        // deletes it after use.
        return juce::ModalCallbackFunction::forComponent (+[] (int, juce::Component* screen) { redraw (screen); },
                                                          mainScreen);
    }

    /** Runs a file chooser of the framework; the chosen file, or nothing when cancelled. */
    juce::File choose (const juce::String& title, const juce::File& start, bool forSaving)
    {
        juce::FileChooser chooser (title, start, "*" + storeExtension, true);
        // Both calls block until the chooser closes. The true makes the save chooser warn about an
        // existing file itself.
        const auto chosen = forSaving ? chooser.browseForFileToSave (true) : chooser.browseForFileToOpen();
        return chosen ? chooser.getResult() : juce::File();
    }

    /** Asks, in the words of the framework's own chooser, whether an existing file may go. */
    bool mayOverwrite (const juce::File& file)
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                                   TRANS ("File already exists"),
                                                   TRANS ("There's already a file called: FLNM")
                                                       .replace ("FLNM", file.getFullPathName())
                                                     + "\n\n" + TRANS ("Are you sure you want to overwrite it?"),
                                                   TRANS ("Overwrite"), TRANS ("Cancel"));
    }

    /** The store that the save chooser's answer names, or nothing when the user keeps an existing
        file. A name without an extension gets ".bin", as the macOS save panel gives it, so that
        Load, which lists only stores, offers it; the chooser warned only about the name typed,
        so an existing store of the longer name is asked about here. */
    juce::File storeToSave (const juce::File& chosen)
    {
        // Any extension counts: "Tour" becomes "Tour.bin", but "show.v2" keeps its name. A
        // cancelled chooser passes through as the empty File.
        if (chosen == juce::File() || chosen.getFileExtension().isNotEmpty())
            return chosen;

        const auto store = chosen.withFileExtension (storeExtension);
        // The question appears only if the longer name exists; a refusal gives the same empty File
        // as a cancel.
        return ! store.exists() || mayOverwrite (store) ? store : juce::File();
    }
}

//==============================================================================
ScreenOptions::ScreenOptions (juce::Component* mainScreenToUse, RackData* rackDataToUse)
    : mainScreen (mainScreenToUse), rackData (rackDataToUse)
{
    // Puts the saved MAC and lock pairs into the rack data, where RackAssignment picks them up
    // when a unit takes a slot.
    readSettings();

    addTopButton (saveButton,  "Save",  { 999, 2, 41, 26 },  juce::Colours::darkred,   juce::Colours::white);
    addTopButton (loadButton,  "Load",  { 1043, 2, 41, 26 }, juce::Colours::green,     juce::Colours::white);
    addTopButton (setupButton, "Setup", { 1089, 2, 55, 26 }, selectedRackColour,       juce::Colours::white);
    addTopButton (lockButton,  "Lock",  { 1147, 2, 37, 26 }, juce::Colours::goldenrod, juce::Colours::black);

    for (int i = 0; i < RackData::numRacks; ++i)
        addRackButton (i);

    optionsPanel = std::make_unique<Options> (mainScreen, this, rackData);

    storeLabel = std::make_unique<juce::Label> ("  ", " ");
    addAndMakeVisible (*storeLabel);
    storeLabel->setColour (juce::Label::textColourId, juce::Colours::aliceblue);
    storeLabel->setFont (regularFont (15.0f));
    storeLabel->setJustificationType (juce::Justification::centredLeft);
    storeLabel->setEditable (false, false, false);
    storeLabel->addListener (this);
    storeLabel->toBack();
    storeLabel->setBounds (1013, 259, 159, 45);

    for (int i = 0; i < numChannels; ++i)
    {
        auto& name = nameEditors[(size_t) i];
        auto& notes = notesEditors[(size_t) i];
        // keyPressed recognises two of these editors by component name, so the name text and index
        // must stay in step with it.
        addEditor (name, "newChName " + juce::String (i), "Channel " + juce::String (i + 1),
                   editorX + buttonPitch * i, nameY, nameHeight, 17.0f, juce::Justification::centred);
        addEditor (notes, "newNotesName " + juce::String (i), "Notes/Comments",
                   editorX + buttonPitch * i, notesY, notesHeight, 16.0f, juce::Justification::topLeft);
        name->addListener (this);
        notes->addListener (this);
    }

    shownRack = 255;
    // These three run for the object's whole life; resendTimer and storeNoticeTimer are started on
    // demand and stopped in their own callbacks.
    startTimer (pollTimer, 1000);
    startTimer (refreshTimer, 100);
    startTimer (labelCacheTimer, 1000);
}

ScreenOptions::~ScreenOptions()
{
    // Must come before the panel goes: the dialog only refers to the panel, and closeSetup finds
    // the dialog through it.
    closeSetup();
    optionsPanel.reset();
    storeLabel.reset();
    setupButton.reset();

    for (size_t i = 0; i < (size_t) numChannels; ++i)
    {
        nameEditors[i].reset();
        notesEditors[i].reset();
    }

    // appSettings is a member and is destroyed after this body; the framework's properties file
    // then saves pending changes.
    RackSettings::write (*rackData, *appSettings.getUserSettings());
}

void ScreenOptions::readSettings()
{
    RackSettings::migrate();
    RackSettings::discardUnreadable();
    // getUserSettings opens the file that these options describe, so they must be set before the
    // read.
    appSettings.setStorageParameters (RackSettings::options());
    RackSettings::read (*appSettings.getUserSettings(), *rackData);
}

void ScreenOptions::addTopButton (std::unique_ptr<juce::TextButton>& button, const juce::String& text,
                                  juce::Rectangle<int> bounds, juce::Colour buttonColour, juce::Colour textColour)
{
    button = std::make_unique<juce::TextButton> (text);
    button->setButtonText (text);
    addAndMakeVisible (*button);
    button->addListener (this);
    button->setColour (juce::TextButton::buttonColourId, buttonColour);
    button->setColour (juce::TextButton::textColourOffId, textColour);
    button->setBounds (bounds);
}

void ScreenOptions::addRackButton (int position)
{
    auto& button = rackButtons[(size_t) position];
    button = std::make_unique<juce::TextButton> ("Rack");
    addChildComponent (*button);
    button->setTriggeredOnMouseDown (true);
    button->setButtonText (rackData->racks[(size_t) position].unitName);
    button->addListener (this);
    button->setColour (juce::TextButton::buttonColourId, rackButtonColour);
    button->setColour (juce::TextButton::textColourOffId, rackTextColour);
    button->setBounds (rackButtonX + buttonPitch * position, 2, 105, 26);
}

void ScreenOptions::addEditor (std::unique_ptr<juce::Label>& editor, const juce::String& name,
                               const juce::String& initialText, int x, int y, int height,
                               float fontHeight, juce::Justification justification)
{
    editor = std::make_unique<juce::Label> (name, initialText);
    addAndMakeVisible (*editor);
    editor->setColour (juce::Label::textColourId, juce::Colours::lightgrey);
    editor->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    editor->setColour (juce::Label::outlineColourId, editorOutline);
    editor->setFont (regularFont (fontHeight));
    editor->setJustificationType (justification);
    // A single or double click opens the editor. The last argument keeps typed text when focus is
    // lost, so clicking elsewhere also ends in labelTextChanged.
    editor->setEditable (true, true, false);
    editor->setWantsKeyboardFocus (true);
    editor->setBounds (x, y, 115, height);
    editor->setText ({}, juce::dontSendNotification);
}

//==============================================================================
void ScreenOptions::paint (juce::Graphics&) {}
void ScreenOptions::resized() {}
void ScreenOptions::comboBoxChanged (juce::ComboBox*) {}

bool ScreenOptions::keyPressed (const juce::KeyPress& key)
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || key.getKeyCode() != juce::KeyPress::tabKey)
        return false;

    const auto modifiers = key.getModifiers().withoutMouseButtons();
    const auto name = focused->getName();

    // True swallows the key: Tab stops at notes editor 7 and Shift+Tab at name editor 0 instead of
    // moving focus on.
    if (modifiers == juce::ModifierKeys() && name == "newNotesName 7")
        return true;

    return modifiers == juce::ModifierKeys (juce::ModifierKeys::shiftModifier) && name == "newChName 0";
}

void ScreenOptions::timerCallback (int timerID)
{
    switch (timerID)
    {
        case refreshTimer:      refreshTick(); break;
        case pollTimer:         pollTick(); break;
        case resendTimer:       resendTick(); break;

        case storeNoticeTimer:
            storeLabel->setText (" ", juce::dontSendNotification);
            stopTimer (storeNoticeTimer);
            break;

        case labelCacheTimer:
            // Only sets the flag; the next refreshTick, about 100 ms later at most, reloads the
            // editors.
            if (labelCache.tick (*rackData))
                reloadLabels = true;
            break;

        default: break;
    }
}

void ScreenOptions::refreshTick()
{
    for (int i = 0; i < RackData::numRacks; ++i)
    {
        // A running timer is left alone, so one wait serves several racks: if rack 0 links at 0 s
        // and rack 3 at 1.5 s, both are handled at about 2 s.
        if (rackData->linkStarted[(size_t) i] != 0 && ! isTimerRunning (resendTimer))
            startTimer (resendTimer, 2000);

        showRackButton (i);
    }

    // Reloads on a change only; doing so on each tick would wipe out what the user is typing.
    if (rackData->selectedRack != shownRack || reloadLabels)
        loadEditors();
}

void ScreenOptions::showRackButton (int position)
{
    auto& button = *rackButtons[(size_t) position];

    if (position >= rackData->controlledCount)
    {
        button.setVisible (false);
        return;
    }

    // Follows position to unit to rack: with rackOrder[0] = 2 and rackOfUnit[2] = 5, button 0
    // shows rack 5. An entry of -1, as clearAssignment leaves it, gives no rack, and the button
    // then keeps its old text.
    const auto unit = rackData->rackOrder[(size_t) position].load();
    const auto rack = juce::isPositiveAndBelow (unit, RackData::numSlots) ? rackData->rackOfUnit[(size_t) unit].load() : -1;

    button.setVisible (true);
    button.setColour (juce::TextButton::buttonColourId, rack == rackData->selectedRack ? selectedRackColour : rackButtonColour);

    if (juce::isPositiveAndBelow (rack, RackData::numSlots))
    {
        const auto name = rackData->racks[(size_t) rack].unitName.get();

        if (button.getButtonText() != name)
            button.setButtonText (name);
    }
}

void ScreenOptions::loadEditors()
{
    shownRack = rackData->selectedRack;
    reloadLabels = false;
    const auto hasRack = shownRack != RackData::noRack;
    const auto& block = rackData->racks[(size_t) shownRack];

    for (size_t j = 0; j < (size_t) numChannels; ++j)
    {
        // No notification, since it would call labelTextChanged and write the loaded text back
        // through checkLabel.
        nameEditors[j]->setText (hasRack ? block.channelName[j].get() : juce::String(), juce::dontSendNotification);
        notesEditors[j]->setText (hasRack ? block.channelNotes[j].get() : juce::String(), juce::dontSendNotification);
    }
}

void ScreenOptions::pollTick()
{
    for (size_t r = 0; r < (size_t) RackData::numRacks; ++r)
        rackData->pollPending[r] = 1;
}

void ScreenOptions::resendTick()
{
    // One-shot: refreshTick starts the timer again when a later link raises linkStarted.
    stopTimer (resendTimer);

    for (size_t r = 0; r < (size_t) RackData::numRacks; ++r)
    {
        if (rackData->linkStarted[r] != 0)
        {
            rackData->unitResend[r] = 1;
            // Cleared so that refreshTick does not start another wait for the same link.
            rackData->linkStarted[r] = 0;
        }
    }
}

//==============================================================================
void ScreenOptions::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < RackData::numRacks; ++i)
        if (button == rackButtons[(size_t) i].get())
            return selectRackAt (i);

    if (button == setupButton.get())        openSetup();
    else if (button == saveButton.get())    loadSaveStore (1);
    else if (button == loadButton.get())    loadSaveStore (0);
    else if (button == lockButton.get())    toggleLock();
}

void ScreenOptions::selectRackAt (int position)
{
    // Checked again here because the assignment may have changed since the last refreshTick drew
    // the button.
    if (position >= rackData->controlledCount)
        return;

    const auto unit = rackData->rackOrder[(size_t) position].load();

    if (! juce::isPositiveAndBelow (unit, RackData::numSlots))
        return;

    const auto rack = rackData->rackOfUnit[(size_t) unit].load();

    if (! juce::isPositiveAndBelow (rack, RackData::numRacks))
        return;

    // The editors follow by themselves: the next refreshTick sees that selectedRack differs from
    // shownRack.
    rackData->selectedRack = rack;
    rackData->refreshViews = 1;
}

void ScreenOptions::openSetup()
{
    juce::DialogWindow::LaunchOptions setup;
    setup.dialogTitle = "Setup";
    setup.dialogBackgroundColour = juce::Colours::black;
    // Non-owned, so closing the dialog leaves the panel alive for the next time; optionsPanel
    // remains its owner.
    setup.content.setNonOwned (optionsPanel.get());
    setup.componentToCentreAround = mainScreen;
    setup.escapeKeyTriggersCloseButton = true;
    setup.useNativeTitleBar = false;
    setup.resizable = false;
    setup.useBottomRightCornerResizer = false;
    juce::ModalComponentManager::getInstance()->attachCallback (setup.launchAsync(), redrawWhenClosed (mainScreen));
}

void ScreenOptions::closeSetup()
{
    // Null when Setup is not open, as the panel then has no dialog above it.
    if (auto* dialog = optionsPanel->findParentComponentOfClass<juce::DialogWindow>())
    {
        dialog->exitModalState (0);
        // Ending the modal state alone would delete the dialog later from the message loop, but
        // the destructor resets the panel right after this call.
        delete dialog;
    }
}

void ScreenOptions::toggleLock()
{
    const auto s = (size_t) rackData->selectedRack.load();
    auto& lock = rackData->racks[s].values[ParamRow::comms];
    // Any value other than 0 becomes 0. This is the value that RackSettings::write stores as the
    // slot's lock and that restoreSavedLock brings back.
    lock = lock == 0 ? 1 : 0;
    rackData->dirty[s][unitItem] = 1;
}

//==============================================================================
void ScreenOptions::labelTextChanged (juce::Label* label)
{
    for (int j = 0; j < numChannels; ++j)
    {
        // Matched by pointer; a label that is no channel editor, such as storeLabel, falls through
        // without effect.
        if (label == nameEditors[(size_t) j].get())   return checkLabel (*label, true, j);
        if (label == notesEditors[(size_t) j].get())  return checkLabel (*label, false, j);
    }
}

void ScreenOptions::checkLabel (juce::Label& editor, bool isName, int channel)
{
    const auto s = rackData->selectedRack.load();

    if (s > 7)
        return;

    auto& block = rackData->racks[(size_t) s];
    auto& stored = isName ? block.channelName[(size_t) channel] : block.channelNotes[(size_t) channel];
    const auto text = editor.getText();

    if (LabelText::isAccepted (text))
    {
        stored = text;
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, invalidTitle, invalidText, "OK",
                                            nullptr, redrawWhenClosed (mainScreen));
    // The message box does not block, so the last accepted text is back in the editor while it
    // shows; without a notification this does not run the check again.
    editor.setText (stored.get(), juce::dontSendNotification);
}

//==============================================================================
void ScreenOptions::loadSaveStore (std::int32_t mode)
{
    if (mode == 1)
        saveStore();
    else if (mode == 0)
        loadStore();
}

void ScreenOptions::saveStore()
{
    const auto start = storeLoaded ? storeFile
                                   : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto chosen = storeToSave (choose ("Select or create a store file", start, true));
    // Comes before the cancel test, because a cancelled window has also lain over the main screen.
    redraw (mainScreen);

    if (chosen == juce::File())
        return;

    // On failure the method returns before touching storeFile, storeName and storeLoaded, so the
    // next save starts from the same place as this one.
    if (! StoredText::replace (chosen, StoreFile::write (*rackData)))
        return reportStoreFailure ("None (File Not Saved)");

    storeFile = chosen;
    storeName = storeFile.getFileNameWithoutExtension();
    showStoreName();
    storeLoaded = true;
}

void ScreenOptions::loadStore()
{
    const auto chosen = choose ("Select a store to load",
                                juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), false);
    redraw (mainScreen);

    if (chosen == juce::File())
        return;

    storeFile = chosen;
    const auto contents = StoreFile::read (storeFile);
    storeName = storeFile.getFileNameWithoutExtension();
    showStoreName();
    storeLoaded = true;

    // The result also tells which texts of the selected rack to show again; the loop below
    // refreshes just those editors.
    const auto result = StoreFile::load (contents, *rackData);
    const auto selected = rackData->selectedRack.load();

    for (size_t k = 0; k < (size_t) numChannels; ++k)
    {
        if (result.selectedNames[k])
            nameEditors[k]->setText (rackData->racks[(size_t) selected].channelName[k].get(), juce::dontSendNotification);

        if (result.selectedNotes[k])
            notesEditors[k]->setText (rackData->racks[(size_t) selected].channelNotes[k].get(), juce::dontSendNotification);
    }

    // The editors are updated before this test, so they also show the texts that an incomplete
    // load reported.
    if (! result.complete)
    {
        storeName = {};
        // With the flag off, the next save starts in the documents folder, although storeFile
        // still names the failed file.
        storeLoaded = false;
        reportStoreFailure ("None (File Not Loaded)");
    }
}

void ScreenOptions::showStoreName()
{
    storeLabel->setText (storeHeading + storeName, juce::dontSendNotification);
}

void ScreenOptions::reportStoreFailure (const juce::String& what)
{
    storeLabel->setText (storeHeading + what, juce::dontSendNotification);
    // timerCallback blanks the label after 2.5 s; a second failure in that time starts the wait
    // anew.
    startTimer (storeNoticeTimer, 2500);
}
