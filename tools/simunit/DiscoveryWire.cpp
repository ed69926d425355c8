/*
 * Converts between discovery messages and their bytes: it reads the header and new name from a
 * request and lays out the record sent in reply. Numbers are little-endian and assembled byte by
 * byte, whatever the host's own order.
 */
#include "DiscoveryWire.h"

#include <algorithm>

namespace DiscoveryWire
{
    namespace
    {
        // The bytes 2A 01 give 0x2A + 0x100 = 298. Four bytes at most fit the result.
        std::uint32_t littleEndian (const std::uint8_t* bytes, std::size_t size)
        {
            std::uint32_t value = 0;

            for (std::size_t i = 0; i < size; ++i)
                value |= (std::uint32_t) bytes[i] << (8 * i);

            return value;
        }
    }

    Header readHeader (const std::uint8_t* request)
    {
        Header header;
        header.payloadLength = littleEndian (request, 4);            // bytes 0 to 3
        header.marker = littleEndian (request + 4, 4);               // bytes 4 to 7
        header.command = (std::uint16_t) littleEndian (request + 8, 2);      // bytes 8, 9
        header.deviceType = (std::uint16_t) littleEndian (request + 10, 2);  // bytes 10, 11
        return header;
    }

    std::string renameName (const Bytes& request)
    {
        const auto field = request.begin() + (long) headerSize;
        // The name ends at the first zero or after 31 bytes. The length is not checked here;
        // DiscoveryService::answer() compares the request with renameSize first.
        return std::string (field, std::find (field, field + 31, std::uint8_t { 0 }));
    }

    Bytes record (const Identity& identity)
    {
        Bytes bytes (recordSize, 0);

        for (std::size_t i = 0; i < 12; ++i)
            bytes[i] = (std::uint8_t) (0xA0 + i);

        // A type of -2 becomes FE FF FF FF.
        for (std::size_t i = 0; i < 4; ++i)                          // bytes 12 to 15, signed
            bytes[12 + i] = (std::uint8_t) ((std::uint32_t) identity.deviceType >> (8 * i));

        bytes[16] = identity.firmware;
        // A longer name is cut at 31 bytes, so it ends before the MAC address; a shorter one is
        // followed by zeros.
        std::copy_n (identity.name.begin(), std::min<std::size_t> (identity.name.size(), 31),
                     bytes.begin() + 17);                            // bytes 17 to 47
        std::copy (identity.mac.begin(), identity.mac.end(), bytes.begin() + 48);    // 48 to 53
        std::copy (identity.ipv4.begin(), identity.ipv4.end(), bytes.begin() + 54);  // 54 to 57

        // Each remaining byte holds its own index, starting with 58 at position 58.
        for (std::size_t i = 58; i < recordSize; ++i)
            bytes[i] = (std::uint8_t) i;

        return bytes;
    }
}
