#include "app/SharedText.h"

SharedText& SharedText::operator= (const juce::String& newText)
{
    juce::String previous (newText);

    {
        const juce::SpinLock::ScopedLockType sl (lock);
        text.swapWith (previous);
    }

    // The old text is released here, outside the lock.
    return *this;
}

juce::String SharedText::get() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return text;
}
