#include "helpers/SpawnedProcess.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The demo runs the application beside simulated units through scripts/with-demo-units; what
// the units received is the newcomer's view of what the application sent, so it must outlast
// the demo.

TEST (DemoUnits, LeaveWhatTheyReceivedInTheLogTheyName)
{
    const juce::TemporaryFile log (".log");
    ASSERT_TRUE (log.getFile().replaceWithText ("a line of an earlier demo\n"));
    const auto logPath = log.getFile().getFullPathName().toStdString();

    // Opens a control link to Rack 1 and keeps it until the unit has logged it.
    SpawnedProcess demo (QDX_SOURCE_DIR "/scripts/with-demo-units",
                         { QDX_SIMUNIT_PATH, logPath, "bash", "-c",
                           "exec 3<>/dev/tcp/$QDX_SUBNET.11/51001 && until grep -q ' open$' \"$0\"; do sleep 0.01; done",
                           logPath });

    ASSERT_EQ (demo.waitForExit (std::chrono::seconds (60)), 0) << demo.errorOutput();
    EXPECT_NE (demo.standardOutput().find (logPath), std::string::npos) << demo.standardOutput();

    const auto lines = juce::StringArray::fromLines (log.getFile().loadFileAsString().trim());
    const auto unitAddress = juce::String (std::getenv ("QDX_SUBNET")) + ".11";
    EXPECT_TRUE (lines[0].endsWith (" " + unitAddress + " 1 open")) << lines.joinIntoString ("\n");
}
