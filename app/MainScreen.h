#pragma once

#include "app/RackData.h"
#include "comms/RackComms.h"
#include "ui/MicScreen.h"
#include "ui/MasterScreen.h"
#include "ui/ScreenOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The component that fills the main window and owns every long-lived object: the shared rack
    state, the rack control threads and the panels. Members are declared in the order they are
    built; the destructor takes them down so that no thread that uses the shared state is still
    running when the panels and the state go.
*/
class MainScreen : public juce::Component
{
public:
    static constexpr int width = 1185;
    static constexpr int height = 338;
    static constexpr int backgroundTop = 30;

    MainScreen();
    ~MainScreen() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<RackData> rackData;
    std::array<std::unique_ptr<RackComms>, RackData::numRacks> rackComms;
    std::unique_ptr<MicScreen> micScreen;
    std::unique_ptr<MasterScreen> masterScreen;
    std::unique_ptr<ScreenOptions> screenOptions;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainScreen)
};
