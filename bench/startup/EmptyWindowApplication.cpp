#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The floor of the start-up benchmark: an application that opens one empty window of the main
    window's size and style, from the same framework modules and settings, and does nothing else.
*/
class EmptyWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override      { return "EmptyWindow"; }
    const juce::String getApplicationVersion() override   { return "1.0"; }
    bool moreThanOneInstanceAllowed() override            { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::Component> ("Empty window");
        window->addToDesktop (0x1A9);
        window->centreWithSize (1185, 338);
        window->setVisible (true);
    }

    void shutdown() override    { window.reset(); }

private:
    std::unique_ptr<juce::Component> window;
};

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wmissing-prototypes")
START_JUCE_APPLICATION (EmptyWindowApplication)
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
