#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The small panel in which the user types a new name for a unit.

    The network-control panel puts the unit's present name into it, runs it as the content of a
    modal dialog and reads `enteredName` afterwards. The panel sends nothing: it ends the modal
    state of its window with 1 when a name of at most 21 characters was confirmed, else with 0.
*/
class RenameDeviceScreen : public juce::Component,
                           public juce::MultiTimer,
                           public juce::TextEditor::Listener,
                           public juce::Button::Listener
{
public:
    /** The longest name, in characters, that the panel confirms. */
    static constexpr int maxNameLength = 21;

    RenameDeviceScreen();
    ~RenameDeviceScreen() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    /** The editor's text as taken at the last Ok click or Return key. */
    juce::String enteredName;

    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::Label> newNameHeader;
    std::unique_ptr<juce::TextEditor> newNameEdit;

private:
    enum TimerIds { focusTimer = 0 };

    void confirm();
    void endDialog (int result);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameDeviceScreen)
};
