/*
 * Builds and reads the bytes of the control link: frames with their little-endian header, the two
 * kinds of report, and the state that a values message sets. ItemState leaves out a report's first
 * four bytes, so report byte 4 is state index 0 and byte 13 is index 9.
 */
#include "UnitWire.h"

#include <algorithm>

namespace UnitWire
{
    namespace
    {
        void putLittleEndian32 (Bytes& bytes, std::size_t offset, std::uint32_t value)
        {
            // Shifting writes the lowest byte first on any host: 0x00000B38 becomes 38 0B 00 00.
            for (std::size_t i = 0; i < 4; ++i)
                bytes[offset + i] = (std::uint8_t) (value >> (8 * i));
        }

        std::uint32_t getLittleEndian32 (const std::uint8_t* bytes)
        {
            // Each byte is widened before its shift, since shifting a promoted int by 24 could
            // reach the sign bit.
            return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8)
                 | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24);
        }
    }

    Bytes frame (const Bytes& payload)
    {
        Bytes bytes (headerSize + payload.size());
        putLittleEndian32 (bytes, magicOffset, magic);
        putLittleEndian32 (bytes, lengthOffset, (std::uint32_t) payload.size());
        std::copy (payload.begin(), payload.end(), bytes.begin() + (std::ptrdiff_t) headerSize);
        return bytes;
    }

    std::uint32_t headerMagic (const std::uint8_t* header)   { return getLittleEndian32 (header + magicOffset); }
    std::uint32_t headerLength (const std::uint8_t* header)  { return getLittleEndian32 (header + lengthOffset); }

    Bytes indicatorReport (std::uint8_t mask1, std::uint8_t mask2)
    {
        return { 0, mask1, mask2 };
    }

    Bytes itemReport (int item, const ItemState& state)
    {
        // Bytes 0, 2 and 3 of the report stay zero.
        Bytes report (itemReportSize, 0);
        report[itemOffset] = (std::uint8_t) item;

        for (std::size_t i = 0; i < stateSize; ++i)
            report[firstStateByte + i] = state[i];

        return report;
    }

    void applyItemValues (const Bytes& message, ItemState& state)
    {
        const auto stateByte = [&state] (std::size_t messageByte) -> std::uint8_t&
        {
            return state[messageByte - firstStateByte];
        };

        // The unit item takes three bytes only; the other seven keep their values, among them the
        // answer state that SimUnit::receiveCommand() sets.
        if (message[itemOffset] == unitItem)
        {
            stateByte (unitMonoByte) = message[unitMonoByte];
            stateByte (unitRoutingLowByte) = message[unitRoutingLowByte];
            stateByte (unitRoutingHighByte) = message[unitRoutingHighByte];
            return;
        }

        for (std::size_t b = firstStateByte; b < firstStateByte + stateSize; ++b)
            stateByte (b) = message[b];

        // Replaces the raw copy the loop made of this byte: a message value of 98 is stored as 38.
        stateByte (diGainByte) = (std::uint8_t) (message[diGainByte] - diGainOffset);
    }
}
