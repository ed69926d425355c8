/*
 * Lays out a fixed-size panel with a name editor, Ok and Cancel, and reports the choice through
 * the modal result of the window around it. Ok and Return both go through confirm, which stores
 * the text and checks its length; Cancel and Escape end with 0 straight away. The owner must run
 * the panel inside a modal window and use enteredName only when the result is 1.
 */
#include "ui/RenameDeviceScreen.h"

namespace
{
    std::unique_ptr<juce::TextButton> makeButton (const juce::String& name, const juce::String& text,
                                                  juce::Colour colour, juce::Rectangle<int> bounds)
    {
        auto button = std::make_unique<juce::TextButton> (name);
        button->setButtonText (text);
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setBounds (bounds);
        return button;
    }
}

RenameDeviceScreen::RenameDeviceScreen()
{
    okButton = makeButton ("okButton", "Ok", juce::Colour (0xff005100), { 150, 112, 72, 24 });
    addAndMakeVisible (okButton.get());
    okButton->addListener (this);

    cancelButton = makeButton ("cancelButton", "Cancel", juce::Colour (0xff900e28), { 250, 112, 72, 24 });
    addAndMakeVisible (cancelButton.get());
    cancelButton->addListener (this);

    newNameHeader = std::make_unique<juce::Label> ("newNameHeader", "Enter a new Name\n");
    addAndMakeVisible (newNameHeader.get());
    newNameHeader->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    newNameHeader->setJustificationType (juce::Justification::centred);
    newNameHeader->setEditable (false, false, false);
    newNameHeader->setBounds (0, 15, 450, 24);

    newNameEdit = std::make_unique<juce::TextEditor> ("newNameEdit");
    addAndMakeVisible (newNameEdit.get());
    newNameEdit->setMultiLine (false, false);
    newNameEdit->setReturnKeyStartsNewLine (false);
    newNameEdit->setReadOnly (false);
    newNameEdit->setScrollbarsShown (true);
    newNameEdit->setCaretVisible (true);
    newNameEdit->setPopupMenuEnabled (true);
    newNameEdit->setText ("New Name...");
    newNameEdit->setBounds (50, 56, 350, 24);

    // The panel is not on screen yet while it is being built, and a component that is not showing
    // cannot take keyboard focus, so focusing waits for a short timer.
    startTimer (focusTimer, 10);
    newNameEdit->setSelectAllWhenFocused (true);
    setWantsKeyboardFocus (true);
    newNameEdit->addListener (this);
    setSize (450, 160);
}

RenameDeviceScreen::~RenameDeviceScreen()
{
    okButton.reset();
    cancelButton.reset();
    newNameHeader.reset();
    newNameEdit.reset();
}

//==============================================================================
void RenameDeviceScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkgrey);
}

void RenameDeviceScreen::resized()
{
}

void RenameDeviceScreen::timerCallback (int timerId)
{
    // MultiTimer repeats until stopped, so this makes the focus step happen once.
    stopTimer (timerId);

    if (timerId == focusTimer)
        newNameEdit->toFront (true);
}

void RenameDeviceScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    confirm();
}

void RenameDeviceScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    endDialog (0);
}

void RenameDeviceScreen::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        confirm();
    else if (button == cancelButton.get())
        endDialog (0);
}

//==============================================================================
void RenameDeviceScreen::confirm()
{
    // Stored before the length check, so after a refused name enteredName holds the long text
    // while the result is 0.
    enteredName = newNameEdit->getText();

    // length() counts characters, not UTF-8 bytes: 21 pass, 22 are refused.
    if (enteredName.length() <= maxNameLength)
    {
        endDialog (1);
        return;
    }

    // Returns at once, so the panel closes while the message is up and the user must open it
    // again.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {},
                                            "Name cannot be more than 21 characters", "OK");
    endDialog (0);
}

void RenameDeviceScreen::endDialog (int result)
{
    // The modal state belongs to the window that holds the panel, so the call goes to the
    // top-level component.
    getTopLevelComponent()->exitModalState (result);
}
