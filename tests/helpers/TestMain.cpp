#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every test executable runs with the framework initialised on its main thread, which is the
// message thread. The test scripts point HOME and the XDG folders at a temporary folder.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
