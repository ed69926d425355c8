#include "ui/SiblingApplication.h"

namespace SiblingApplication
{
    void open ([[maybe_unused]] const juce::String& bundlePath)
    {
       #if JUCE_MAC
        juce::Process::openDocument (bundlePath, {});
       #else
        // Only macOS starts application bundles. Elsewhere the framework would hand the path
        // to whatever web browser it can find, so nothing is started.
       #endif
    }
}
