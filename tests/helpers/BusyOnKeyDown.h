#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Keeps the message thread busy for a while whenever a key goes down at a component, before
    the framework hands the component the key press: long enough for a 66 ms timer to queue its
    next callback in between, as it may when the program is busy at the moment a key comes.
    Listens to the component from construction to destruction.
*/
class BusyOnKeyDown : public juce::KeyListener
{
public:
    explicit BusyOnKeyDown (juce::Component& target, int milliseconds = 100);
    ~BusyOnKeyDown() override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;

private:
    juce::Component& target;
    const int milliseconds;

    JUCE_DECLARE_NON_COPYABLE (BusyOnKeyDown)
};
