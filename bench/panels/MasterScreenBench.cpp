// The unit panel's 66 ms poll tick: with nothing changed (the usual case), forced (the first
// tick, which rewrites every lamp and button), and on a change of rack that changes them all.

#include "PanelBench.h"

#include "ui/MasterScreen.h"

namespace
{
    constexpr int ticks = 20000;
    constexpr int forcedTicks = 2000;

    /** Two racks whose unit rows differ in every control the panel shows. */
    void fillTwoRacks (RackData& data)
    {
        auto& a = data.racks[0].values;
        auto& b = data.racks[1].values;

        for (int row = numChannelRows; row < numParams; ++row)
        {
            a[(size_t) row] = 0;
            b[(size_t) row] = 1;
        }

        b[ParamRow::sampleRate] = 4;
        b[ParamRow::hpLevel] = 0x0D1B;
        data.selectedRack = 0;
    }

    void measure()
    {
        RackData data;
        fillTwoRacks (data);

        // Shown in a window on the display as in the program, so that repaints reach a peer.
        juce::Component window;
        window.setBounds (0, 0, 182, 217);
        window.addToDesktop (0);
        window.setVisible (true);

        std::vector<std::unique_ptr<MasterScreen>> fresh;

        for (int i = 0; i < forcedTicks; ++i)
        {
            fresh.push_back (std::make_unique<MasterScreen> (&window, &data));
            window.addAndMakeVisible (*fresh.back());
            fresh.back()->setBounds (window.getLocalBounds());
        }

        auto next = fresh.begin();
        PanelBench::printTimes ("poll tick, forced (first tick of a new panel)", forcedTicks,
                                [&] { (*next++)->timerCallback (MasterScreen::pollTimer); }, 100.0);

        auto& panel = *fresh.back();
        PanelBench::printTimes ("poll tick, nothing changed", ticks,
                                [&] { panel.timerCallback (MasterScreen::pollTimer); }, 10.0);

        PanelBench::printTimes ("poll tick, other rack selected (every control changes)", ticks, [&]
        {
            data.selectedRack = 1 - data.selectedRack;
            panel.timerCallback (MasterScreen::pollTimer);
        }, 100.0);

        PanelBench::runMessageLoop (100);    // the repaints that the ticks asked for
        fresh.clear();
        window.removeFromDesktop();
    }

    const PanelBench::Registration registration ("Unit panel (MasterScreen)", measure);
}
