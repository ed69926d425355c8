#include "helpers/BusyOnKeyDown.h"

BusyOnKeyDown::BusyOnKeyDown (juce::Component& targetToUse, int busyMilliseconds)
    : target (targetToUse),
      milliseconds (busyMilliseconds)
{
    target.addKeyListener (this);
}

BusyOnKeyDown::~BusyOnKeyDown()
{
    target.removeKeyListener (this);
}

bool BusyOnKeyDown::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

bool BusyOnKeyDown::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // The framework reports the key going down before it delivers the key press.
    if (isKeyDown)
        juce::Thread::sleep (milliseconds);

    return false;
}
