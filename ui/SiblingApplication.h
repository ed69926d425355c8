#pragma once

#include <juce_core/juce_core.h>

/*  Starting the control application of the sibling console product, which is installed as an
    application bundle.
*/
namespace SiblingApplication
{
    /** Where the console product's control application is installed. */
    inline constexpr const char* consoleBundlePath = "/Applications/Veln 5718/Veln 5718.app";

    /** Asks the system to start the application bundle; nothing happens when it is missing.
        On systems without application bundles nothing is started at all. */
    void open (const juce::String& bundlePath);
}
