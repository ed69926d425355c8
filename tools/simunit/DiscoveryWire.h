#pragma once

#include "UnitWire.h"

#include <array>
#include <cstdint>
#include <string>

/**
    The discovery service as a unit sees it: the 12-byte request header, the rename's name field
    and the 123-byte record a unit answers with. Every byte offset of the simulated unit's side
    of the service is written out here, apart from the program's own encoder, so that the tests
    check the program's offsets against a second reading of the record's layout.
*/
namespace DiscoveryWire
{
    constexpr std::uint16_t discoveryPort = 51000;
    constexpr std::size_t headerSize = 12;
    constexpr std::uint32_t marker = 0x0DEFACED;

    enum Command : std::uint16_t
    {
        query = 0,
        rename = 1,
        identify = 2
    };

    struct Header
    {
        std::uint32_t payloadLength = 0;
        std::uint32_t marker = 0;
        std::uint16_t command = 0;
        std::uint16_t deviceType = 0;
    };

    /** Reads the first 12 bytes of a request. */
    Header readHeader (const std::uint8_t* request);

    /** A whole rename request: the header and a 31-byte name field. */
    constexpr std::size_t renameSize = headerSize + 31;

    /** The name in a rename request's field: its bytes up to the first zero byte. */
    std::string renameName (const Bytes& request);

    constexpr std::size_t recordSize = 123;

    struct Identity
    {
        std::int32_t deviceType = 1;
        std::uint8_t firmware = 1;
        std::string name;
        std::array<std::uint8_t, 6> mac {};
        std::array<std::uint8_t, 4> ipv4 {};
    };

    /** The record a unit answers a query or a rename with. The bytes the program keeps without
        reading (0 to 11 and 58 to 122) carry recognisable values. */
    Bytes record (const Identity& identity);
}
