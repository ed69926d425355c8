#include "comms/RackReport.h"

#include "comms/RackLinkLayout.h"

using namespace RackLinkLayout;

namespace
{
    std::int32_t signedByte (std::uint8_t byte)    { return (std::int8_t) byte; }
    std::int32_t isState (std::uint8_t byte, std::uint8_t state)  { return byte == state ? 1 : 0; }

    void applyIndicators (const std::uint8_t* report, RackData& rackData, int rack)
    {
        auto& indicators = rackData.indicators[(std::size_t) rack];

        for (int c = 0; c < numChannels; ++c)
        {
            const auto bit = (std::uint8_t) (indicatorChannel0Bit >> c);
            indicators[(std::size_t) c] = (report[indicatorMask2Offset] & bit) != 0 ? 2
                                        : (report[indicatorMask1Offset] & bit) != 0 ? 1 : 0;
        }
    }

    void applyChannelItem (const std::uint8_t* report, RackBlock& rack, int channel)
    {
        for (std::size_t i = 0; i < std::size (channelRows); ++i)
            rack.values[(std::size_t) (channelRows[i] + channel)] = signedByte (report[channelFirstOffset + i]);
    }

    void applyUnitItem (const std::uint8_t* report, RackBlock& rack)
    {
        auto& v = rack.values;
        const auto netAudio = report[reportNetAudioOffset];
        const auto answer = report[reportAnswerStateOffset];

        v[ParamRow::usb] = signedByte (report[reportUsbOffset]);
        v[ParamRow::dante] = isState (netAudio, 1);
        v[ParamRow::netAudio2] = isState (netAudio, 2);
        v[ParamRow::lock] = isState (answer, 1);
        v[ParamRow::set] = isState (answer, 2);
        v[ParamRow::setAlt] = isState (answer, 3);
        v[ParamRow::mono] = signedByte (report[reportMonoOffset]);
        v[ParamRow::sampleRate] = signedByte (report[reportSampleRateOffset]);
        v[ParamRow::sync] = isState (report[reportSyncOffset], 1);
        v[ParamRow::hpLevel] = (std::int32_t) report[reportRoutingLowOffset]
                             | ((std::int32_t) report[reportRoutingHighOffset] << 8);
    }

    void applyItem (const std::uint8_t* report, RackData& rackData, int rack)
    {
        const int item = report[itemOffset];
        auto& block = rackData.racks[(std::size_t) rack];

        if (item < unitItem)
            applyChannelItem (report, block, item);
        else if (item == unitItem)
            applyUnitItem (report, block);
        else
            return;

        rackData.dirty[(std::size_t) rack][(std::size_t) item] = 0;
    }
}

void RackReport::apply (const std::uint8_t* payload, std::size_t size, RackData& rackData, int rack)
{
    if (size == indicatorReportSize)
        applyIndicators (payload, rackData, rack);
    else if (size == itemReportSize)
        applyItem (payload, rackData, rack);
}
