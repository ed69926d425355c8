#pragma once

#include "app/ParamTable.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    Byte offsets of the rack control link: the frame header, the hello block, the 20-byte
    messages the program sends and the reports a unit sends back. RackMessage encodes and
    RackReport decodes with these constants; nothing else knows a byte position of the link.
*/
namespace RackLinkLayout
{
    // Frame header, all numbers little-endian.
    constexpr std::uint32_t magic = 0x00000B38;
    constexpr std::size_t headerSize = 8;
    constexpr std::size_t headerMagicOffset = 0;
    constexpr std::size_t headerLengthOffset = 4;

    // HelloBlock: an IEEE-754 double version, then zeros.
    constexpr std::size_t helloSize = 40;
    constexpr std::size_t helloVersionOffset = 0;
    constexpr double helloVersion = 1.14;

    // RackMessage.
    constexpr std::size_t messageSize = 20;
    constexpr std::size_t codeOffset = 0;
    constexpr std::size_t itemOffset = 1;
    constexpr std::size_t commandOffset = 1;

    // msgItemValues of the unit item.
    constexpr std::size_t unitLockOffset = 3;
    constexpr std::size_t unitMonoOffset = 7;
    constexpr std::size_t unitHpSourceOffset = 10;
    constexpr std::size_t unitRoutingLowOffset = 11;
    constexpr std::size_t unitRoutingHighOffset = 12;

    /** The rows of a channel item, family start rows, in the order of bytes 4 to 13. The
        msgItemValues message and the ItemReport carry a channel at the same offsets. */
    constexpr std::size_t channelFirstOffset = 4;
    constexpr int channelRows[] =
    {
        ParamRow::filter,       // byte 4
        ParamRow::front,        // byte 5
        ParamRow::inputSelect,  // byte 6
        ParamRow::lowZ,         // byte 7
        ParamRow::pad,          // byte 8
        ParamRow::phantom,      // byte 9
        ParamRow::phase,        // byte 10
        ParamRow::micGain,      // byte 11
        ParamRow::lineGain,     // byte 12
        ParamRow::diGain,       // byte 13: sent with 60 added, reported as the unit sends it
    };
    constexpr std::size_t diGainOffset = 13;
    constexpr std::int32_t diGainSendOffset = 60;

    // Incoming reports, told apart by their payload length.
    constexpr std::size_t noticeReportSize = 1;
    constexpr std::size_t indicatorReportSize = 3;
    constexpr std::size_t itemReportSize = 14;
    constexpr std::size_t largestAcceptedReport = 99;   // longer payloads are ignored

    constexpr std::size_t indicatorMask1Offset = 1;     // lamp state 1
    constexpr std::size_t indicatorMask2Offset = 2;     // lamp state 2, wins over state 1
    constexpr std::uint8_t indicatorChannel0Bit = 0x80; // channel c is this bit shifted right by c

    // ItemReport of the unit item.
    constexpr std::size_t reportUsbOffset = 4;
    constexpr std::size_t reportNetAudioOffset = 5;
    constexpr std::size_t reportAnswerStateOffset = 6;
    constexpr std::size_t reportMonoOffset = 7;
    constexpr std::size_t reportSampleRateOffset = 8;
    constexpr std::size_t reportSyncOffset = 9;
    constexpr std::size_t reportRoutingLowOffset = 11;
    constexpr std::size_t reportRoutingHighOffset = 12;
}
