#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Counts the repaints that a component asks for, by standing in for its cached image: every
    repaint of a visible component invalidates its cached image first. The component owns the
    counter; create it with watch().
*/
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Makes the component visible and installs a counter on it. */
    static RepaintCounter& watch (juce::Component&);

    int count() const noexcept    { return repaints; }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override {}

private:
    RepaintCounter() = default;

    int repaints = 0;
};
