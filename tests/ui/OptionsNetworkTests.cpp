#include "ui/Options.h"

#include "comms/RackComms.h"
#include "helpers/MessageLoopTest.h"
#include "helpers/UnitsNetwork.h"

#include <algorithm>

// The network-control panel, not shown, with the rack threads of two slots: the first scan
// alone hands the saved units to the rack threads, while the threads read the slots that the
// message thread writes.

namespace
{
    class OptionsWithRackThreads : public MessageLoopTest {};

    /** The frames that reached the address on its latest connection. */
    std::vector<SimUnitProcess::LogLine> lastLinkFrames (const SimUnitProcess& units, const std::string& address)
    {
        auto frames = units.frames (address);

        if (! frames.empty())
        {
            const auto last = frames.back().connection;
            frames.erase (std::remove_if (frames.begin(), frames.end(), [&] (auto& f) { return f.connection != last; }),
                          frames.end());
        }

        return frames;
    }

    std::string unit (int host, const std::string& name)
    {
        return "ip=" + UnitsNetwork::address (host) + ",name=" + name
                 + ",mac=02:00:00:00:00:" + std::to_string (host) + ",type=1";
    }
}

TEST_F (OptionsWithRackThreads, TheFirstScanHandsTheSavedUnitsToTheirRackThreads)
{
    UnitsNetwork network;
    network.addUnitAddresses ({ 20, 21, 22 });
    const auto units = network.startUnits ({ unit (20, "Rack 1"), unit (21, "Rack 2"), unit (22, "Rack 3") });

    RackData rackData;
    rackData.savedMac[3] = "02:00:00:00:00:22";
    rackData.savedMac[5] = "02:00:00:00:00:20";
    std::array<std::unique_ptr<RackComms>, 2> rackThreads { std::make_unique<RackComms> (&rackData, 0),
                                                            std::make_unique<RackComms> (&rackData, 1) };
    auto options = std::make_unique<Options> (nullptr, nullptr, &rackData);

    const auto linked = [&] (int slot) { return rackData.racks[(std::size_t) slot].values[ParamRow::adat] == 1; };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! options->isTimerRunning() && linked (0) && linked (1); }, 10000));
    EXPECT_EQ (rackData.controlledCount, 2);

    // Each link began with the hello block and the link-start message, to the slot's own unit.
    // The scan may end after the rack threads' start delay, when a thread has already connected:
    // its last refresh then makes that thread connect again, and the last link is the one to look at.
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto address = rackData.racks[(std::size_t) slot].ipText.get().toStdString();
        EXPECT_TRUE (address == UnitsNetwork::address (20) || address == UnitsNetwork::address (22)) << address;
        EXPECT_TRUE (units->waitForLog ([&] (auto&) { return lastLinkFrames (*units, address).size() >= 2; },
                                        std::chrono::seconds (20)));
        const auto frames = lastLinkFrames (*units, address);
        ASSERT_GE (frames.size(), 2u);
        EXPECT_EQ (frames[0].payload().size(), 40u);
        EXPECT_EQ (frames[1].payload().size(), 20u);
        EXPECT_EQ (frames[1].payload()[0], 100);
    }

    EXPECT_TRUE (units->frames (UnitsNetwork::address (21)).empty());

    rackThreads = {};
    options.reset();
}
