/*
 * Pins chosen rows of paramTable together with the entries at the same index in valueLimit and
 * rowItem, so the three arrays have to stay in step. The first test samples the channel rows,
 * which come in runs of eight; the second goes through rows 80 to 93 one by one.
 */
#include "app/ParamTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Builds a string up to the first zero character, so the checks compare characters and not
    // pointers.
    std::string text (const ParamInfo::Text& t)   { return t.data(); }
}

TEST (ParamTable, ChannelFamiliesNameEveryChannel)
{
    struct Case { int row; const char* id; const char* name; float steps; int limit; };
    const Case cases[] =
    {
        { 0,  "MicGain1",  "Mic Gain Ch1",      51,  50 },
        { 7,  "MicGain8",  "Mic Gain Ch8",      51,  50 },
        { 9,  "LineGain2", "Line Gain Ch2",     41,  40 },
        { 23, "DiGain8",   "Di Gain Ch8",       31,  30 },
        { 24, "Phantom1",  "48v Phantom Ch1",   512, 1 },
        { 33, "Pad2",      "Pad Ch2",           512, 1 },
        { 47, "LowZ8",     "Low Z Ch8",         512, 1 },
        { 50, "Phz3",      "Phase Ch3 ",        512, 1 },
        { 56, "IP1",       "Input Select Ch1",  512, 2 },
        { 63, "IP8",       "Input Select Ch8",  512, 2 },
        { 64, "Fnt1",      "Front Ch1",         512, 1 },
        { 79, "Flt8",      "Filter Ch8",        512, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto& info = paramTable[(size_t) c.row];
        EXPECT_EQ (text (info.paramId), c.id);
        EXPECT_EQ (text (info.displayName), c.name);
        EXPECT_EQ (info.numSteps, c.steps);
        EXPECT_EQ (valueLimit[(size_t) c.row], c.limit);
        // Each run starts at a multiple of 8, so the remainder is the channel counted from 0: row
        // 33 gives 1 and holds Pad2.
        EXPECT_EQ (rowItem[(size_t) c.row], c.row % 8);
        EXPECT_EQ (info.minValue, 0.0f);
        EXPECT_EQ (info.maxValue, 1.0f);
        EXPECT_EQ (info.defaultValue, 0.0f);
    }

    // The trailing space is part of the stored name: nine characters and the space make 10.
    EXPECT_EQ (text (paramTable[50].displayName).size(), 10u);
}

TEST (ParamTable, UnitRows)
{
    struct Case { int row; const char* id; const char* name; float steps; int limit; float maxValue; };
    const Case cases[] =
    {
        { 80, "SampleRt", "Sample Rate",        512, 6,  1.0f },
        { 81, "Mono",     "Mono",               512, 1,  1.0f },
        { 82, "Sync",     "Sync Source",        512, 1,  1.0f },
        { 83, "HPSource", "Headphones Source",  15,  15, 1.0f },
        { 84, "HPLevel",  "Headphones Level",   512, 16, 1.0f },
        { 85, "Power",    "Power",              512, 1,  1.0f },
        { 86, "USB",      "USB",                512, 1,  1.0f },
        { 87, "Dante",    "Dante",              512, 1,  1.0f },
        { 88, "ADAT",     "ADAT",               512, 1,  1.0f },
        { 89, "COMMS",    "COMMS Connected",    512, 1,  1.0f },
        { 90, "Lock",     "Lock Unit COntrols", 512, 1,  1.0f },
        { 91, "set",      "set",                512, 1,  1.0f },
        { 92, "",         "",                   512, 0,  0.1f },
        { 93, "",         "",                   512, 0,  0.1f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto& info = paramTable[(size_t) c.row];
        EXPECT_EQ (text (info.paramId), c.id);
        EXPECT_EQ (text (info.displayName), c.name);
        EXPECT_EQ (info.numSteps, c.steps);
        EXPECT_EQ (valueLimit[(size_t) c.row], c.limit);
        // One item just past the channel items 0 to 7, shared by all these rows.
        EXPECT_EQ (rowItem[(size_t) c.row], 8);
        EXPECT_EQ (info.maxValue, c.maxValue);
        // An exact comparison: the literal lies near 14/15 but one float step above the result of
        // 14.0f / 15.0f, so a default computed that way would fail.
        EXPECT_EQ (info.defaultValue, c.row == 83 ? 0.9333334f : 0.0f);
    }
}
