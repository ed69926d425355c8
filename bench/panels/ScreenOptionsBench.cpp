// The top bar's two steady ticks with eight controlled units and nothing changed: the 100 ms
// tick (rack buttons, editors, the resend timer) and the 1 s label-cache tick. The ticks are
// called directly here; the settings and cache files go to the HOME that the run gives it.

#include "PanelBench.h"

#include "ui/ScreenOptions.h"

namespace
{
    void assignEightUnits (RackData& data)
    {
        for (int u = 0; u < RackData::numRacks; ++u)
        {
            data.rackOfUnit[(size_t) u] = u;
            data.unitOfRack[(size_t) u] = u;
            data.rackOrder[(size_t) u] = u;
            data.racks[(size_t) u].unitName = "Rack " + juce::String (u + 1);
            data.racks[(size_t) u].macText = "02:00:00:00:00:2" + juce::String (u);

            for (size_t k = 0; k < (size_t) numChannels; ++k)
                data.racks[(size_t) u].channelName[k] = "Input " + juce::String ((int) k + 1);
        }

        data.controlledCount = RackData::numRacks;
        data.selectedRack = 3;
    }

    void run()
    {
        juce::Component mainScreen;
        RackData data;
        assignEightUnits (data);
        ScreenOptions topBar (&mainScreen, &data);
        topBar.stopTimer (ScreenOptions::refreshTimer);
        topBar.stopTimer (ScreenOptions::labelCacheTimer);
        topBar.stopTimer (ScreenOptions::pollTimer);

        // Once to show the buttons and load the editors, twice to read and arm the cache.
        topBar.timerCallback (ScreenOptions::refreshTimer);
        topBar.timerCallback (ScreenOptions::labelCacheTimer);
        topBar.timerCallback (ScreenOptions::labelCacheTimer);

        PanelBench::printTimes ("top bar 100 ms tick, 8 units, nothing changed", 20000,
                                [&] { topBar.timerCallback (ScreenOptions::refreshTimer); }, 20.0);
        PanelBench::printTimes ("label-cache 1 s tick, 8 units, nothing changed", 20000,
                                [&] { topBar.timerCallback (ScreenOptions::labelCacheTimer); }, 20.0);
    }

    const PanelBench::Registration registration ("ScreenOptions", run);
}
