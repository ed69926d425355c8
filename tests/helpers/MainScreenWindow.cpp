#include "helpers/MainScreenWindow.h"

#include "ui/widgets/ButtonLit.h"

MainScreenWindow::MainScreenWindow()
{
    auto screen = std::make_shared<MainScreen>();
    mainScreen = screen.get();
    window.showMainScreen (std::move (screen));
    window.setSize (MainScreen::width, MainScreen::height);
    window.setVisible (true);

    for (int i = 0; i < 100 && ! window.isShowing(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

MainScreenWindow::~MainScreenWindow()
{
    if (held.isAnyMouseButtonDown())
        release (juce::Point<int>());
}

RackData& MainScreenWindow::rackData() const
{
    // Every lit button keeps the shared state for its owner.
    return *find<ButtonLit>().rackData;
}

void MainScreenWindow::send (juce::Point<int> at, juce::ModifierKeys buttons)
{
    // Events carry strictly later times, so that the framework sees them as they come.
    lastTime = juce::jmax (lastTime + 1, juce::Time::currentTimeMillis());
    auto* peer = window.getPeer();
    jassert (peer != nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            lastTime);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

void MainScreenWindow::press (juce::Point<int> at, juce::ModifierKeys buttons)
{
    moveTo (at);
    held = buttons;
    send (at, held);
}

void MainScreenWindow::moveTo (juce::Point<int> to)
{
    send (to, held);
}

void MainScreenWindow::release (juce::Point<int> at)
{
    held = {};
    send (at, held);
}

void MainScreenWindow::click (juce::Point<int> at)
{
    press (at);
    release (at);
}

void MainScreenWindow::drag (juce::Point<int> from, juce::Point<int> to)
{
    constexpr int steps = 20;
    press (from);

    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);

    release (to);
}

juce::Point<int> MainScreenWindow::centreOf (const juce::Component& child) const
{
    return mainScreen->getLocalPoint (&child, child.getLocalBounds().getCentre());
}
