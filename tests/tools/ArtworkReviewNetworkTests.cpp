#include "app/GuiConstants.h"
#include "app/MainScreen.h"

#include <gtest/gtest.h>

// The review tool builds the main screen (with its rack threads and network discovery), so it
// runs as a process of its own, inside the test's private network namespace.
TEST (ArtworkReview, WritesTheContactSheetAndPicturesOfTheMainWindow)
{
    const juce::TemporaryFile folder;
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { QDX_BUILD_DIR "/tools/artwork-review/qdx_artwork_review",
                                                 folder.getFile().getFullPathName() }));
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    EXPECT_EQ (tool.getExitCode(), 0u);

    const auto sheet = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile ("artwork-contact-sheet.png"));
    const auto window = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile ("main-window.png"));
    const auto details = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile ("main-window-details.png"));
    folder.getFile().deleteRecursively();

    ASSERT_TRUE (sheet.isValid());
    EXPECT_GT (sheet.getHeight(), 217);
    ASSERT_TRUE (window.isValid());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (MainScreen::width, MainScreen::height));

    // The window's fill above the background; the background from y 30 where no panel draws
    // (the mounting slot of the left ear).
    EXPECT_EQ (window.getPixelAt (600, 10), juce::Colour (0xff313235));
    const auto background = image22.load();
    EXPECT_EQ (window.getPixelAt (16, MainScreen::backgroundTop + 34), background.getPixelAt (16, 34));
    EXPECT_EQ (window.getPixelAt (1170, MainScreen::backgroundTop + 183), background.getPixelAt (1170, 183));

    // The details: the left ear's upper slot of the first strip and the right ear's lower slot
    // of the unit section, four times enlarged pixel for pixel.
    ASSERT_TRUE (details.isValid());
    EXPECT_EQ (details.getHeight(), 217 * 4);
    EXPECT_EQ (details.getPixelAt (4 * (36 - 32) + 1, 4 * 34 + 2), window.getPixelAt (36, MainScreen::backgroundTop + 34));
    EXPECT_EQ (details.getPixelAt (details.getWidth() - 4 * (1185 - 1170) + 3, 4 * 183 + 1),
               window.getPixelAt (1170, MainScreen::backgroundTop + 183));
}
