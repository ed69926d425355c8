#pragma once

#include "app/ParamInfo.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

//==============================================================================
/**
    The catalogue of everything kept per rack: 94 rows in a fixed order. A row number is the index
    into a rack's values, into rowItem and valueLimit, and the position of a channel value in a
    store file, so the order never changes. Rows 0 to 79 are ten families of eight channel rows
    (family start + channel), rows 80 to 93 are the unit-wide values.
*/
namespace ParamRow
{
    constexpr int micGain     = 0;
    constexpr int lineGain    = 8;
    constexpr int diGain      = 16;
    constexpr int phantom     = 24;
    constexpr int pad         = 32;
    constexpr int lowZ        = 40;
    constexpr int phase       = 48;
    constexpr int inputSelect = 56;
    constexpr int front       = 64;
    constexpr int filter      = 72;

    constexpr int sampleRate  = 80;
    constexpr int mono        = 81;
    constexpr int sync        = 82;
    constexpr int hpSource    = 83;
    constexpr int hpLevel     = 84;
    constexpr int power       = 85;
    constexpr int usb         = 86;
    constexpr int dante       = 87;
    constexpr int adat        = 88;   // link lamp, set by the rack control thread
    constexpr int comms       = 89;   // the rack's lock state
    constexpr int lock        = 90;
    constexpr int set         = 91;
    constexpr int setAlt      = 92;
    constexpr int netAudio2   = 93;
}

constexpr int numParams        = 94;
constexpr int numChannels      = 8;
constexpr int numChannelRows   = 80;
constexpr int unitItem         = 8;

namespace ParamTableLayout
{
    struct ChannelFamily
    {
        const char* idStem;
        const char* nameStem;
        const char* nameTail;   // after the channel number
        float numSteps;
        std::uint8_t limit;
    };

    constexpr ChannelFamily channelFamilies[] =
    {
        //  paramId      displayName            tail  steps   limit
        { "MicGain",   "Mic Gain Ch",          "",   51.0f,  50 },
        { "LineGain",  "Line Gain Ch",         "",   41.0f,  40 },
        { "DiGain",    "Di Gain Ch",           "",   31.0f,  30 },
        { "Phantom",   "48v Phantom Ch",       "",   512.0f, 1  },
        { "Pad",       "Pad Ch",               "",   512.0f, 1  },
        { "LowZ",      "Low Z Ch",             "",   512.0f, 1  },
        { "Phz",       "Phase Ch",             " ",  512.0f, 1  },
        { "IP",        "Input Select Ch",      "",   512.0f, 2  },
        { "Fnt",       "Front Ch",             "",   512.0f, 1  },
        { "Flt",       "Filter Ch",            "",   512.0f, 1  },
    };

    struct UnitRow
    {
        const char* paramId;
        const char* displayName;
        float numSteps;
        float defaultValue;
        std::uint8_t limit;
    };

    constexpr UnitRow unitRows[] =
    {
        //  paramId     displayName              steps   default     limit
        { "SampleRt", "Sample Rate",           512.0f, 0.0f,       6  },
        { "Mono",     "Mono",                  512.0f, 0.0f,       1  },
        { "Sync",     "Sync Source",           512.0f, 0.0f,       1  },
        { "HPSource", "Headphones Source",     15.0f,  0.9333334f, 15 },
        { "HPLevel",  "Headphones Level",      512.0f, 0.0f,       16 },
        { "Power",    "Power",                 512.0f, 0.0f,       1  },
        { "USB",      "USB",                   512.0f, 0.0f,       1  },
        { "Dante",    "Dante",                 512.0f, 0.0f,       1  },
        { "ADAT",     "ADAT",                  512.0f, 0.0f,       1  },
        { "COMMS",    "COMMS Connected",       512.0f, 0.0f,       1  },
        { "Lock",     "Lock Unit COntrols",    512.0f, 0.0f,       1  },
        { "set",      "set",                   512.0f, 0.0f,       1  },
        { "",         "",                      512.0f, 0.0f,       0  },   // left as a new row
        { "",         "",                      512.0f, 0.0f,       0  },   // left as a new row
    };

    static_assert (std::size (channelFamilies) * numChannels == numChannelRows);
    static_assert (numChannelRows + std::size (unitRows) == numParams);

    constexpr void append (ParamInfo::Text& text, int& length, const char* part)
    {
        for (; *part != 0; ++part)
            text[(std::size_t) length++] = *part;
    }

    constexpr ParamInfo channelRow (const ChannelFamily& family, int channel)
    {
        const char number[2] = { (char) ('1' + channel), 0 };
        ParamInfo info;
        int idLength = 0, nameLength = 0;
        append (info.paramId, idLength, family.idStem);
        append (info.paramId, idLength, number);
        append (info.displayName, nameLength, family.nameStem);
        append (info.displayName, nameLength, number);
        append (info.displayName, nameLength, family.nameTail);
        info.maxValue = 1.0f;
        info.numSteps = family.numSteps;
        return info;
    }

    constexpr ParamInfo unitRow (const UnitRow& row)
    {
        ParamInfo info;

        if (*row.paramId == 0)
            return info;

        int idLength = 0, nameLength = 0;
        append (info.paramId, idLength, row.paramId);
        append (info.displayName, nameLength, row.displayName);
        info.maxValue = 1.0f;
        info.defaultValue = row.defaultValue;
        info.numSteps = row.numSteps;
        return info;
    }

    constexpr std::array<ParamInfo, numParams> makeParamTable()
    {
        std::array<ParamInfo, numParams> table {};

        for (int row = 0; row < numChannelRows; ++row)
            table[(std::size_t) row] = channelRow (channelFamilies[row / numChannels], row % numChannels);

        for (int row = numChannelRows; row < numParams; ++row)
            table[(std::size_t) row] = unitRow (unitRows[row - numChannelRows]);

        return table;
    }

    constexpr std::array<std::int32_t, numParams> makeRowItems()
    {
        std::array<std::int32_t, numParams> items {};

        for (int row = 0; row < numParams; ++row)
            items[(std::size_t) row] = row < numChannelRows ? row % numChannels : unitItem;

        return items;
    }

    constexpr std::array<std::uint8_t, numParams> makeValueLimits()
    {
        std::array<std::uint8_t, numParams> limits {};

        for (int row = 0; row < numChannelRows; ++row)
            limits[(std::size_t) row] = channelFamilies[row / numChannels].limit;

        for (int row = numChannelRows; row < numParams; ++row)
            limits[(std::size_t) row] = unitRows[row - numChannelRows].limit;

        return limits;
    }
}

/** The 94 rows, indexed by row number. */
inline constexpr std::array<ParamInfo, numParams> paramTable = ParamTableLayout::makeParamTable();

/** The item of each row: the channel 0 to 7 for rows 0 to 79, 8 (the unit) for rows 80 to 93. */
inline constexpr std::array<std::int32_t, numParams> rowItem = ParamTableLayout::makeRowItems();

/** The highest value each row accepts; the lowest is 0. */
inline constexpr std::array<std::uint8_t, numParams> valueLimit = ParamTableLayout::makeValueLimits();
