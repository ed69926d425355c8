#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A text field of the shared rack state that one thread replaces while others read it.

    Reads hand out a copy and writes swap in a new string, each under a spin lock that is held
    only for that one reference-counted copy, so no thread ever waits behind another's work.
    It reads like a plain juce::String field: assign to it and read it back.
*/
class SharedText
{
public:
    SharedText() = default;
    SharedText (const juce::String& initialText) : text (initialText) {}

    SharedText& operator= (const juce::String& newText);
    SharedText& operator= (const char* newText)    { return operator= (juce::String (newText)); }

    /** Returns a copy of the current text. */
    juce::String get() const;
    operator juce::String() const                  { return get(); }

    bool operator== (const juce::String& other) const   { return get() == other; }
    bool operator!= (const juce::String& other) const   { return get() != other; }
    bool isEmpty() const                                { return get().isEmpty(); }

private:
    juce::String text;
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (SharedText)
};
