/*
 * Builds one RackData, the eight rack controllers and three panels that all work on it, then lays
 * the panels out at fixed pixel positions over the background image.
 */
#include "app/MainScreen.h"

#include "app/GuiConstants.h"

MainScreen::MainScreen()
{
    setBufferedToImage (true);

    rackData = std::make_unique<RackData>();

    for (int r = 0; r < RackData::numRacks; ++r)
        rackComms[(std::size_t) r] = std::make_unique<RackComms> (rackData.get(), r);

    micScreen = std::make_unique<MicScreen> (this, rackData.get());
    masterScreen = std::make_unique<MasterScreen> (this, rackData.get());
    screenOptions = std::make_unique<ScreenOptions> (this, rackData.get());

    addAndMakeVisible (*micScreen);
    addAndMakeVisible (*masterScreen);
    addAndMakeVisible (*screenOptions);

    // Calls resized() at once, which dereferences all three panels, so it has to follow their
    // creation.
    setSize (width, height);
}

MainScreen::~MainScreen()
{
    // The rack threads and their link readers stop before anything they use goes.
    for (auto& comms : rackComms)
        comms.reset();
}

void MainScreen::paint (juce::Graphics& g)
{
    background = image22.load();
    g.drawImageAt (background, 0, backgroundTop);
}

void MainScreen::resized()
{
    micScreen->setBounds (0, backgroundTop, 1000, 217);
    masterScreen->setBounds (1000, backgroundTop, 182, 217);
    screenOptions->setBounds (0, 0, 1185, 337);
    // This panel spans the full width and was added last, so without this it would cover the other
    // two.
    screenOptions->toBack();
}
