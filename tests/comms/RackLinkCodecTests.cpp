#include "comms/RackMessage.h"
#include "comms/RackReport.h"

#include <gtest/gtest.h>

// The bytes of the messages the program sends and the effect of the reports it receives,
// without a socket. The same bytes are checked on the wire in CQRVConnectionNetworkTests.

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const std::uint8_t*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    Bytes message (Bytes start)
    {
        start.resize (20, 0);
        return start;
    }

    void applyReport (RackData& data, int rack, const Bytes& report)
    {
        RackReport::apply (report.data(), report.size(), data, rack);
    }
}

TEST (RackMessage, HelloBlockIsTheVersionDoubleThenZeros)
{
    Bytes expected { 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0xF2, 0x3F };
    expected.resize (40, 0);
    EXPECT_EQ (bytesOf (RackMessage::helloBlock()), expected);
}

TEST (RackMessage, ChannelItemCarriesEachFamilyAtItsByteAndDiGainPlus60)
{
    RackData data;
    auto& v = data.racks[1].values;
    const int k = 2;
    v[ParamRow::filter + k] = 1;
    v[ParamRow::front + k] = 1;
    v[ParamRow::inputSelect + k] = 2;
    v[ParamRow::lowZ + k] = 1;
    v[ParamRow::pad + k] = 1;
    v[ParamRow::phantom + k] = 1;
    v[ParamRow::phase + k] = 1;
    v[ParamRow::micGain + k] = 50;
    v[ParamRow::lineGain + k] = 40;
    v[ParamRow::diGain + k] = 30;
    v[ParamRow::micGain + 3] = 7;    // another channel's value stays out

    EXPECT_EQ (bytesOf (RackMessage::itemValues (data.racks[1], k)),
               message ({ 99, 2, 0, 0, 1, 1, 2, 1, 1, 1, 1, 50, 40, 90 }));
}

TEST (RackMessage, ValueBytesAreTheLowEightBits)
{
    RackData data;
    auto& v = data.racks[0].values;
    v[ParamRow::micGain + 7] = 0x1FF;
    v[ParamRow::diGain + 7] = 200;   // 260 -> 0x04

    const auto bytes = bytesOf (RackMessage::itemValues (data.racks[0], 7));
    EXPECT_EQ (bytes[1], 7);
    EXPECT_EQ (bytes[11], 0xFF);
    EXPECT_EQ (bytes[13], 0x04);
}

TEST (RackMessage, UnitItemSplitsTheRoutingAndCarriesLockMonoAndSource)
{
    RackData data;
    auto& v = data.racks[0].values;
    v[ParamRow::hpLevel] = 0x0135;
    v[ParamRow::comms] = 1;
    v[ParamRow::mono] = 1;
    v[ParamRow::hpSource] = 14;
    v[ParamRow::power] = 1;          // no byte carries the power row
    v[ParamRow::sampleRate] = 5;     // unit-reported rows are not sent

    EXPECT_EQ (bytesOf (RackMessage::itemValues (data.racks[0], 8)),
               message ({ 99, 8, 0, 1, 0, 0, 0, 1, 0, 0, 14, 0x35, 0x01 }));
}

TEST (RackMessage, OtherMessagesAreTheirCodeAndZeros)
{
    EXPECT_EQ (bytesOf (RackMessage::linkStart()), message ({ 100 }));
    EXPECT_EQ (bytesOf (RackMessage::poll()), message ({ 101 }));
    EXPECT_EQ (bytesOf (RackMessage::unitCommand (1)), message ({ 102, 1 }));
    EXPECT_EQ (bytesOf (RackMessage::unitCommand (2)), message ({ 102, 2 }));
}

//==============================================================================
TEST (RackReport, IndicatorMasksGiveEachChannelsLampWithMask2Winning)
{
    struct Case { std::uint8_t mask1, mask2; std::array<int, 8> lamps; };
    const Case cases[] =
    {
        { 0xFF, 0x0F, { 1, 1, 1, 1, 2, 2, 2, 2 } },
        { 0x80, 0x01, { 1, 0, 0, 0, 0, 0, 0, 2 } },
        { 0x00, 0x00, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    RackData data;

    for (auto& c : cases)
    {
        applyReport (data, 3, { 0x55, c.mask1, c.mask2 });

        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ (data.indicators[3][(std::size_t) ch], c.lamps[(std::size_t) ch]) << "channel " << ch;
    }

    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ (data.indicators[2][(std::size_t) ch], 0) << "another slot stays untouched";
}

TEST (RackReport, ChannelItemStoresSignedBytesUnchangedAndClearsItsDirtyFlag)
{
    RackData data;
    data.dirty[2][5] = 1;
    data.dirty[2][4] = 1;
    applyReport (data, 2, { 0, 5, 0, 0, 1, 1, 2, 1, 1, 1, 1, 0xFF, 0x80, 30 });

    const auto& v = data.racks[2].values;
    EXPECT_EQ (v[ParamRow::filter + 5], 1);
    EXPECT_EQ (v[ParamRow::front + 5], 1);
    EXPECT_EQ (v[ParamRow::inputSelect + 5], 2);
    EXPECT_EQ (v[ParamRow::lowZ + 5], 1);
    EXPECT_EQ (v[ParamRow::pad + 5], 1);
    EXPECT_EQ (v[ParamRow::phantom + 5], 1);
    EXPECT_EQ (v[ParamRow::phase + 5], 1);
    EXPECT_EQ (v[ParamRow::micGain + 5], -1);
    EXPECT_EQ (v[ParamRow::lineGain + 5], -128);
    EXPECT_EQ (v[ParamRow::diGain + 5], 30);     // no 60 taken off
    EXPECT_EQ (data.dirty[2][5], 0);
    EXPECT_EQ (data.dirty[2][4], 1);
}

TEST (RackReport, UnitItemSetsTheUnitRows)
{
    struct Case { std::uint8_t netAudio, answer, sync; int dante, net2, lock, set, setAlt, syncRow; };
    const Case cases[] =
    {
        { 1, 1, 1,   1, 0,   1, 0, 0,   1 },
        { 2, 2, 0,   0, 1,   0, 1, 0,   0 },
        { 0, 3, 2,   0, 0,   0, 0, 1,   0 },
    };

    for (auto& c : cases)
    {
        RackData data;
        data.dirty[0][8] = 1;
        applyReport (data, 0, { 0, 8, 0, 0, 0xFE, c.netAudio, c.answer, 1, 4, c.sync, 9, 0x35, 0x81, 7 });

        const auto& v = data.racks[0].values;
        EXPECT_EQ (v[ParamRow::usb], -2);
        EXPECT_EQ (v[ParamRow::dante], c.dante);
        EXPECT_EQ (v[ParamRow::netAudio2], c.net2);
        EXPECT_EQ (v[ParamRow::lock], c.lock);
        EXPECT_EQ (v[ParamRow::set], c.set);
        EXPECT_EQ (v[ParamRow::setAlt], c.setAlt);
        EXPECT_EQ (v[ParamRow::mono], 1);
        EXPECT_EQ (v[ParamRow::sampleRate], 4);
        EXPECT_EQ (v[ParamRow::sync], c.syncRow);
        EXPECT_EQ (v[ParamRow::hpLevel], 0x8135);    // unsigned 16 bits
        EXPECT_EQ (v[ParamRow::hpSource], 0);        // byte 10 is not read
        EXPECT_EQ (data.dirty[0][8], 0);
    }
}

TEST (RackReport, ItemsAbove8AndOtherLengthsChangeNothing)
{
    RackData data;
    data.dirty[1][5] = 1;

    for (int item : { 9, 0x85, 255 })
        applyReport (data, 1, { 0, (std::uint8_t) item, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 });

    for (int size : { 2, 4, 13, 15, 99, 100 })
        applyReport (data, 1, Bytes ((std::size_t) size, 0xFF));

    for (int row = 0; row < numParams; ++row)
        EXPECT_EQ (data.racks[1].values[(std::size_t) row], 0) << "row " << row;

    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ (data.indicators[1][(std::size_t) ch], 0);

    EXPECT_EQ (data.dirty[1][5], 1);
}
