#include "FuzzTarget.h"

#include "comms/CQRVConnection.h"

// The reports of a unit as the control link hands them over: the input is a run of payloads,
// each behind one byte that gives its length. Every payload goes to the link's receive step,
// which stores indicator and item reports into the rack's slot of RackData. Nothing may be
// written outside the slot, and every stored value must be one a report can carry.

namespace
{
    constexpr int rack = 5;
    constexpr std::int32_t untouched = 0x5A5A5A5A;

    bool inRange (std::int32_t value, std::int32_t low, std::int32_t high)
    {
        return value == untouched || (value >= low && value <= high);
    }

    void check (const RackData& data)
    {
        for (std::size_t slot = 0; slot < data.racks.size(); ++slot)
        {
            for (const auto& indicator : data.indicators[slot])
                if (indicator > (slot == rack ? 2 : 0))
                    std::abort();

            for (int row = 0; slot != rack && row < numParams; ++row)
                if (data.racks[slot].values[(std::size_t) row] != untouched)
                    std::abort();
        }

        const auto& v = data.racks[rack].values;

        for (int row = 0; row < numParams; ++row)
        {
            const auto value = v[(std::size_t) row].load();
            const bool valid = row == ParamRow::hpLevel ? inRange (value, 0, 0xFFFF)
                             : row == ParamRow::power || row == ParamRow::adat || row == ParamRow::comms
                                  || row == ParamRow::hpSource ? value == untouched
                             : inRange (value, -128, 127);

            if (! valid)
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    RackData rackData;

    for (auto& rackBlock : rackData.racks)
        for (auto& value : rackBlock.values)
            value = untouched;

    CQRVConnection link (&rackData, rack);

    while (size > 0)
    {
        const auto length = std::min<std::size_t> (data[0], size - 1);
        link.messageReceived (juce::MemoryBlock (data + 1, length));
        data += 1 + length;
        size -= 1 + length;
    }

    check (rackData);
    return 0;
}
