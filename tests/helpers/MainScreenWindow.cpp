#include "helpers/MainScreenWindow.h"

#include "ui/widgets/ButtonLit.h"

MainScreenWindow::MainScreenWindow()
{
    auto screen = std::make_shared<MainScreen>();
    mainScreen = screen.get();
    window.showMainScreen (std::move (screen));
    window.setSize (MainScreen::width, MainScreen::height);
    window.setVisible (true);

    // The start-up scan goes on; only its refreshes of the unit list, which the panel's timer
    // runs, are stopped.
    find<ScreenOptions>().networkPanel().stopTimer();

    for (int i = 0; i < 100 && ! window.isShowing(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

RackData& MainScreenWindow::rackData() const
{
    // Every lit button keeps the shared state for its owner.
    return *find<ButtonLit>().rackData;
}

juce::Point<int> MainScreenWindow::centreOf (const juce::Component& child) const
{
    return mainScreen->getLocalPoint (&child, child.getLocalBounds().getCentre());
}
