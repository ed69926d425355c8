#include "PanelArt.h"

#include "app/GuiConstants.h"
#include "app/MainScreen.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/PixelTools.h"

namespace
{
    class ArtworkLegendsInTheWindow : public MessageLoopTest {};
}

// With the window as it opens, every legend printed on the panel shows as printed: no knob,
// button, lamp, readout or indicator of the panels lies over one (the faint last edge of a
// button's shadow may reach a legend, changing no colour by more than 8 of 255).
TEST_F (ArtworkLegendsInTheWindow, ShowUncoveredByTheControls)
{
    MainScreen screen;
    screen.setSize (MainScreen::width, MainScreen::height);
    runMessageLoop (300);   // the panels' first refresh ticks

    ASSERT_GT (screen.getNumChildComponents(), 0);
    const auto window = screen.createComponentSnapshot (screen.getLocalBounds(), false, 1.0f);
    const auto background = image22.load();

    // The panels are drawn: the unit's power button covers its place on the background.
    ASSERT_GT (PixelTools::largestDifference (window, { 1035, 8 + MainScreen::backgroundTop }, background, { 1035, 8 }, { 33, 33 }), 100);

    for (const auto& legend : PanelArt::legends())
    {
        const auto size = legend.box.getBottomRight() - legend.box.getPosition();
        EXPECT_LE (PixelTools::largestDifference (window, legend.box.getPosition().translated (0, MainScreen::backgroundTop),
                                                  background, legend.box.getPosition(), size), 8)
            << legend.text << " at " << legend.box.toString();
    }
}
