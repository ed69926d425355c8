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

// Every row holds a value of its own, so a byte taken from the wrong row or the wrong channel
// shows. The expected bytes are the link's byte map, row by row, not the encoder's constants.
TEST (RackMessage, ChannelItemCarriesEachRowOfItsChannelAtItsOwnByte)
{
    RackData data;
    auto& v = data.racks[1].values;

    for (int row = 0; row < numParams; ++row)
        v[(std::size_t) row] = row + 1;

    for (int k = 0; k < 8; ++k)
    {
        const auto b = [k] (int familyRow) { return (std::uint8_t) (familyRow + k + 1); };
        EXPECT_EQ (bytesOf (RackMessage::itemValues (data.racks[1], k)),
                   message ({ 99, (std::uint8_t) k, 0, 0,
                              b (72),           // 4: filter
                              b (64),           // 5: front input
                              b (56),           // 6: input select
                              b (40),           // 7: low impedance
                              b (32),           // 8: pad
                              b (24),           // 9: phantom
                              b (48),           // 10: phase
                              b (0),            // 11: microphone gain
                              b (8),            // 12: line gain
                              (std::uint8_t) (b (16) + 60) }))   // 13: DI gain plus 60
            << "channel " << k;
    }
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

TEST (RackMessage, UnitItemCarriesLockMonoSourceAndRoutingEachAtItsOwnByte)
{
    RackData data;
    auto& v = data.racks[0].values;

    for (int row = 0; row < numParams; ++row)
        v[(std::size_t) row] = 0x40 + row;   // unit rows 80 to 93: 0x90 to 0x9D

    v[84] = 0x0A0B;   // headphone routing, 16 bits

    // Rows 80, 82, 85 to 88 and 90 to 93 (reported by the unit, or not carried) stay out.
    EXPECT_EQ (bytesOf (RackMessage::itemValues (data.racks[0], 8)),
               message ({ 99, 8, 0,
                          0x99,         // 3: lock state, row 89
                          0, 0, 0,
                          0x91,         // 7: mono, row 81
                          0, 0,
                          0x93,         // 10: headphone source, row 83
                          0x0B, 0x0A    // 11, 12: routing, row 84, low byte first
                        }));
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
        { 0x40, 0x02, { 0, 1, 0, 0, 0, 0, 2, 0 } },
        { 0x21, 0x14, { 0, 0, 1, 2, 0, 2, 0, 1 } },
        { 0x10, 0x08, { 0, 0, 0, 1, 2, 0, 0, 0 } },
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

//==============================================================================
namespace
{
    constexpr std::int32_t untouched = -77;

    std::array<std::int32_t, 94> valuesAfterReport (const Bytes& report, int rack = 2)
    {
        RackData data;

        for (auto& value : data.racks[(std::size_t) rack].values)
            value = untouched;

        applyReport (data, rack, report);
        std::array<std::int32_t, 94> values {};

        for (std::size_t row = 0; row < values.size(); ++row)
            values[row] = data.racks[(std::size_t) rack].values[row];

        return values;
    }
}

// Report bytes 4 to 13 each with a value of its own; every one of the 94 rows is checked, so a
// byte stored into the wrong row, or into another channel's row, shows.
TEST (RackReport, ChannelItemStoresEachByteIntoItsOwnRowOfItsChannel)
{
    for (int k = 0; k < 8; ++k)
    {
        const auto values = valuesAfterReport ({ 0xEE, (std::uint8_t) k, 0xEE, 0xEE,
                                                 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0xFB, 0x80, 0x1D });
        auto expected = std::array<std::int32_t, 94> {};
        expected.fill (untouched);
        expected[(std::size_t) (72 + k)] = 0x14;    // 4: filter
        expected[(std::size_t) (64 + k)] = 0x15;    // 5: front input
        expected[(std::size_t) (56 + k)] = 0x16;    // 6: input select
        expected[(std::size_t) (40 + k)] = 0x17;    // 7: low impedance
        expected[(std::size_t) (32 + k)] = 0x18;    // 8: pad
        expected[(std::size_t) (24 + k)] = 0x19;    // 9: phantom
        expected[(std::size_t) (48 + k)] = 0x1A;    // 10: phase
        expected[(std::size_t) (0 + k)]  = -5;      // 11: microphone gain, a signed byte
        expected[(std::size_t) (8 + k)]  = -128;    // 12: line gain
        expected[(std::size_t) (16 + k)] = 0x1D;    // 13: DI gain, no 60 taken off
        EXPECT_EQ (values, expected) << "channel " << k;
    }
}

TEST (RackReport, ChannelItemClearsOnlyItsOwnDirtyFlag)
{
    RackData data;
    data.dirty[2][5] = 1;
    data.dirty[2][4] = 1;
    data.dirty[3][5] = 1;
    applyReport (data, 2, { 0, 5, 0, 0, 1, 1, 2, 1, 1, 1, 1, 0xFF, 0x80, 30 });

    EXPECT_EQ (data.dirty[2][5], 0);
    EXPECT_EQ (data.dirty[2][4], 1);
    EXPECT_EQ (data.dirty[3][5], 1);
}

// One report byte at a time, the others zero: the rows the unit item sets, and only those.
TEST (RackReport, UnitItemSetsEachRowFromItsOwnByte)
{
    struct Case { std::size_t byte; std::uint8_t value; std::vector<std::pair<int, std::int32_t>> rows; };
    const Case cases[] =
    {
        { 0,  0xFF, {} },                   // bytes 0, 2, 3, 10 and 13 are not read
        { 2,  0xFF, {} },
        { 3,  0xFF, {} },
        { 4,  0xFE, { { 86, -2 } } },       // USB, signed
        { 5,  1,    { { 87, 1 } } },        // Dante
        { 5,  2,    { { 93, 1 } } },
        { 5,  3,    {} },
        { 6,  1,    { { 90, 1 } } },        // the command buttons' answer
        { 6,  2,    { { 91, 1 } } },
        { 6,  3,    { { 92, 1 } } },
        { 6,  4,    {} },
        { 7,  0x81, { { 81, -127 } } },     // mono, signed
        { 8,  0x05, { { 80, 5 } } },        // sample rate
        { 9,  1,    { { 82, 1 } } },        // sync source
        { 9,  2,    {} },
        { 10, 0x77, {} },
        { 11, 0x35, { { 84, 0x35 } } },     // routing, low byte
        { 12, 0x81, { { 84, 0x8100 } } },   // routing, high byte, unsigned
        { 13, 0x77, {} },
    };

    for (const auto& c : cases)
    {
        Bytes report (14, 0);
        report[1] = 8;
        report[c.byte] = c.value;

        auto expected = std::array<std::int32_t, 94> {};
        expected.fill (untouched);

        for (int row : { 80, 81, 82, 84, 86, 87, 90, 91, 92, 93 })   // written by every unit report
            expected[(std::size_t) row] = 0;

        for (const auto& [row, value] : c.rows)
            expected[(std::size_t) row] = value;

        EXPECT_EQ (valuesAfterReport (report), expected) << "byte " << c.byte << " = " << (int) c.value;
    }
}

TEST (RackReport, UnitItemClearsTheUnitsDirtyFlag)
{
    RackData data;
    data.dirty[0][8] = 1;
    data.dirty[0][0] = 1;
    applyReport (data, 0, { 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });

    EXPECT_EQ (data.dirty[0][8], 0);
    EXPECT_EQ (data.dirty[0][0], 1);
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
