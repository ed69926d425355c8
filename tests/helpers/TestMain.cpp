#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    /** Under scripts/with-test-home, gives this process a home of its own inside the temporary
        one: ctest runs each test in a process of its own and the unit tests side by side, and
        tests that write the settings folder must not meet each other's files there. */
    void useAHomeOfThisProcess()
    {
        const char* const testHome = std::getenv ("QDX_TEST_HOME");

        if (testHome == nullptr || *testHome == 0)
            return;

        const auto home = std::string (testHome) + "/process-" + std::to_string (::getpid());
        const std::pair<const char*, const char*> folders[] =
        {
            { "HOME", "" }, { "XDG_CONFIG_HOME", "/.config" }, { "XDG_DATA_HOME", "/.local/share" },
            { "XDG_CACHE_HOME", "/.cache" }, { "XDG_STATE_HOME", "/.local/state" },
        };

        for (const auto& [variable, folder] : folders)
        {
            const auto path = home + folder;
            juce::File (path).createDirectory();
            ::setenv (variable, path.c_str(), 1);
        }
    }
}

// Every test executable runs with the framework initialised on its main thread, which is the
// message thread. The test scripts point HOME and the XDG folders at a temporary folder.
int main (int argc, char** argv)
{
    useAHomeOfThisProcess();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
