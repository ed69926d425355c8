#pragma once

#include <array>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/**
    The control link as a unit sees it: the framing, the messages the program sends and the
    reports the unit answers with. Every byte offset of the simulated unit's side of the link is
    here and nowhere else.
*/
namespace UnitWire
{
    constexpr std::uint16_t controlPort = 51001;
    constexpr std::uint32_t magic = 0x00000B38;
    constexpr std::size_t headerSize = 8;
    constexpr std::size_t magicOffset = 0;
    constexpr std::size_t lengthOffset = 4;

    /** A unit closes a link whose header declares more than this; the program's payloads are
        under 100 bytes. */
    constexpr std::uint32_t maxPayload = 4096;

    constexpr std::size_t helloSize = 40;
    constexpr std::size_t messageSize = 20;
    constexpr std::size_t codeOffset = 0;
    constexpr std::size_t itemOffset = 1;
    constexpr std::size_t commandOffset = 1;

    enum MessageCode : std::uint8_t
    {
        msgItemValues = 99,
        msgLinkStart = 100,
        msgPoll = 101,
        msgUnitCommand = 102
    };

    constexpr int unitItem = 8;
    constexpr int numItems = 9;

    /** An item's state as the unit keeps it: bytes 4 to 13 of the item's report. */
    constexpr std::size_t firstStateByte = 4;
    constexpr std::size_t stateSize = 10;
    using ItemState = std::array<std::uint8_t, stateSize>;

    // Channel messages carry the ten state bytes at the same offsets as the report, with the
    // DI gain (byte 13) raised by 60.
    constexpr std::size_t diGainByte = 13;
    constexpr std::uint8_t diGainOffset = 60;

    // The unit item's message carries the lock state, mono, the headphone source and routing.
    constexpr std::size_t unitLockByte = 3;
    constexpr std::size_t unitMonoByte = 7;
    constexpr std::size_t unitHpSourceByte = 10;
    constexpr std::size_t unitRoutingLowByte = 11;
    constexpr std::size_t unitRoutingHighByte = 12;
    constexpr std::size_t unitAnswerStateByte = 6;   // of the report

    constexpr std::size_t indicatorReportSize = 3;
    constexpr std::size_t itemReportSize = 14;

    /** Header and payload of one frame. */
    Bytes frame (const Bytes& payload);

    /** Reads the magic and the length from an 8-byte header. */
    std::uint32_t headerMagic (const std::uint8_t* header);
    std::uint32_t headerLength (const std::uint8_t* header);

    Bytes indicatorReport (std::uint8_t mask1, std::uint8_t mask2);
    Bytes itemReport (int item, const ItemState& state);

    /** The values that a msgItemValues message sets, written into the item's state; the unit's
        own status bytes of the unit item are kept. */
    void applyItemValues (const Bytes& message, ItemState& state);
}
