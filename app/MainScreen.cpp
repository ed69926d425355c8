#include "app/MainScreen.h"

#include "app/GuiConstants.h"

MainScreen::MainScreen()
{
    setBufferedToImage (true);

    rackData = std::make_unique<RackData>();

    setSize (width, height);
}

MainScreen::~MainScreen() = default;

void MainScreen::paint (juce::Graphics& g)
{
    background = image22.load();
    g.drawImageAt (background, 0, backgroundTop);
}
