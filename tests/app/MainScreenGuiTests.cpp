#include "app/GuiConstants.h"
#include "app/QDX_DEVApplication.h"
#include "helpers/MessageLoopTest.h"

namespace
{
    const juce::Colour windowFill (0xff313235);
    constexpr int backgroundTop = 30, backgroundBottom = 247;

    /** Counts the pixels of `area` in `image` that differ from `expected (x, y)`. */
    template <typename ExpectedColour>
    int countMismatches (const juce::Image& image, juce::Rectangle<int> area, ExpectedColour expected)
    {
        int mismatches = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != expected (x, y))
                    ++mismatches;

        return mismatches;
    }

    class MainScreenPainting : public MessageLoopTest {};
}

TEST_F (MainScreenPainting, BackgroundLiesBetweenStripsOfTheWindowFill)
{
    QDX_DEVApplication::MainWindow window;
    auto screen = std::make_shared<MainScreen>();
    auto& mainScreen = *screen;
    window.showMainScreen (std::move (screen));
    window.setSize (MainScreen::width, MainScreen::height);
    runMessageLoop (50);

    EXPECT_TRUE (window.isOpaque());
    EXPECT_FALSE (mainScreen.isOpaque());
    EXPECT_NE (mainScreen.getCachedComponentImage(), nullptr) << "the main screen is buffered to an image";
    EXPECT_EQ (mainScreen.getBounds(), window.getLocalBounds());

    // What the window and the main screen draw themselves; the panels draw over it.
    juce::Image image (juce::Image::ARGB, MainScreen::width, MainScreen::height, true);
    {
        juce::Graphics g (image);
        window.paint (g);
        mainScreen.paint (g);
    }

    const auto background = image22.load();
    ASSERT_EQ (background.getBounds(), juce::Rectangle<int> (1184, 217));
    ASSERT_NE (background.getPixelAt (0, 0), windowFill) << "the background must differ from the fill to be seen";

    const auto fill = [] (int, int) { return windowFill; };
    const auto backgroundAt = [&] (int x, int y) { return windowFill.overlaidWith (background.getPixelAt (x, y - backgroundTop)); };

    EXPECT_EQ (countMismatches (image, { 0, 0, MainScreen::width, backgroundTop }, fill), 0);
    EXPECT_EQ (countMismatches (image, { 0, backgroundTop, 1184, 217 }, backgroundAt), 0);
    EXPECT_EQ (countMismatches (image, { 1184, backgroundTop, 1, 217 }, fill), 0);
    EXPECT_EQ (countMismatches (image, { 0, backgroundBottom, MainScreen::width, MainScreen::height - backgroundBottom }, fill), 0);
}
