// The network-control panel's unit list refresh, which runs on the message thread at every
// tick-box click, every change of the scan state and after a rename, with 8 and with 64 units
// listed and eight of them ticked; and its 500 ms tick while the scan state stays as it is.
// The units are simulated in the private network of scripts/isolated, where the panel's first
// scan finds them.

#include "PanelBench.h"

#include "helpers/UnitsNetwork.h"
#include "ui/Options.h"

namespace
{
    std::string macText (int host)
    {
        return "02:00:00:00:00:" + juce::String::toHexString (host).paddedLeft ('0', 2).toStdString();
    }

    void measure (int unitCount)
    {
        std::vector<std::string> profiles;
        std::vector<int> hosts;

        for (int host = 20; host < 20 + unitCount; ++host)
        {
            hosts.push_back (host);
            profiles.push_back ("ip=" + UnitsNetwork::address (host) + ",name=Rack " + std::to_string (host)
                                  + ",mac=" + macText (host) + ",type=1");
        }

        UnitsNetwork network;
        network.addUnitAddresses (hosts);
        const auto units = network.startUnits (profiles);

        RackData data;

        for (int slot = 0; slot < RackData::numRacks; ++slot)
            data.savedMac[(std::size_t) slot] = macText (20 + slot);

        Options options (nullptr, nullptr, &data);

        for (int waited = 0; options.isTimerRunning() && waited < 10000; waited += 50)
            PanelBench::runMessageLoop (50);

        const auto what = std::to_string (unitCount) + " units listed, " + std::to_string ((int) data.controlledCount) + " ticked";
        PanelBench::printTimes ("unit list refresh, " + what, 2000, [&] { options.refreshDeviceList(); }, 250.0);
        PanelBench::printTimes ("500 ms tick, no scan change, " + what, 20000, [&] { options.timerCallback(); }, 5.0);
        PanelBench::runMessageLoop (50);
    }

    void run()
    {
        measure (8);
        measure (64);
    }

    const PanelBench::Registration registration ("Options", run);
}
