#include "helpers/RunningApp.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#if JUCE_LINUX

// The built application in the private network namespace, as a user meets it: started, used with
// the mouse and keyboard of the display, quit and started again with the same home folder.
namespace
{
    using namespace std::chrono_literals;

    /** A home folder of the test's own, removed at the end. */
    struct Home
    {
        Home()  { folder.createDirectory(); }
        ~Home() { folder.deleteRecursively(); }

        juce::File settingsFile() const     { return folder.getChildFile (".config/Veln/Veln3906QDXapp/Veln3906QDXapp.settings"); }

        juce::String setting (const juce::String& key) const
        {
            juce::PropertiesFile::Options options;
            juce::PropertiesFile file (settingsFile(), options);
            return file.getValue (key, "(missing)");
        }

        const juce::File folder { juce::File::createTempFile ("home") };
    };

    void expectCleanExit (RunningApp& app)
    {
        const auto status = app.quit();
        ASSERT_TRUE (status.has_value()) << "still running after the close request";
        EXPECT_EQ (*status, 0) << app.process().errorOutput();
        const auto errors = app.process().errorOutput();
        EXPECT_EQ (errors.find ("Leaked objects"), std::string::npos) << errors;
        EXPECT_EQ (errors.find ("JUCE Assertion failure"), std::string::npos) << errors;
    }
}

TEST (WholeApplication, SettingsOfSlotsWithoutUnitsSurviveARestartInRange)
{
    Home home;
    const auto settings = home.settingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    // A file from an earlier run, edited by hand: slot 3's lock reads "7".
    {
        juce::PropertiesFile::Options options;
        juce::PropertiesFile file (settings, options);
        file.setValue ("Mac0", "02:00:00:00:00:99");
        file.setValue ("Lock2", "1");
        file.setValue ("Lock3", "7");
        ASSERT_TRUE (file.save());
    }

    RunningApp app (home.folder);
    ASSERT_TRUE (app.isStarted()) << app.process().errorOutput();
    expectCleanExit (app);

    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (home.setting ("Mac" + juce::String (slot)), "not present") << slot;

    EXPECT_EQ (home.setting ("Lock2"), "1") << "the lock state came back and went out again";
    EXPECT_EQ (home.setting ("Lock3"), "0") << "brought into range";
    EXPECT_EQ (home.setting ("Lock0"), "0");
}

#endif
