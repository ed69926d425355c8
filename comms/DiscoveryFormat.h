#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  The units' discovery service on TCP port 51000: the requests that the application sends and
    the record that a unit answers with. Both sides (the application and the simulated unit)
    encode and decode these bytes only here. Everything is little-endian and packed.
*/

//==============================================================================
enum class DiscoveryCommand : std::uint16_t
{
    query    = 0,
    rename   = 1,
    identify = 2
};

//==============================================================================
/** The 12 bytes in front of every request. */
struct DiscoveryHeader
{
    static constexpr std::size_t size = 12;
    static constexpr std::uint32_t markerValue = 0x0DEFACED;
    static constexpr std::uint16_t anyDeviceType = 0xFFFF;

    static constexpr std::size_t payloadLengthOffset = 0;   // 4 bytes
    static constexpr std::size_t markerOffset        = 4;   // 4 bytes
    static constexpr std::size_t commandOffset       = 8;   // 2 bytes
    static constexpr std::size_t deviceTypeOffset    = 10;  // 2 bytes

    std::uint32_t payloadLength = 0;
    std::uint32_t marker = markerValue;
    std::uint16_t command = 0;
    std::uint16_t deviceType = anyDeviceType;

    void writeTo (std::uint8_t* bytes) const;
    static DiscoveryHeader readFrom (const std::uint8_t* bytes);
};

//==============================================================================
/** The three requests, built whole, and the unit side's reading of a rename. */
namespace DiscoveryRequest
{
    /** A rename carries a name field of 31 bytes behind the header; its last byte is always
        zero, so at most 30 bytes of the name travel, cut after the last whole UTF-8 character
        that fits. */
    constexpr std::size_t nameFieldSize = 31;
    constexpr std::size_t nameFieldOffset = DiscoveryHeader::size;
    constexpr std::size_t renameSize = DiscoveryHeader::size + nameFieldSize;

    std::vector<std::uint8_t> query();
    std::vector<std::uint8_t> rename (std::int32_t deviceType, const std::string& newName);
    std::vector<std::uint8_t> identify (std::int32_t deviceType);

    /** The name in a rename's field: the bytes up to the first zero byte. */
    std::string readName (const std::uint8_t* nameField);
}

//==============================================================================
/**
    The 123-byte record that a unit answers a query or a rename with. The bytes are kept as they
    arrived; the accessors read and write the fields that the system interprets.
*/
class DeviceRecord
{
public:
    static constexpr std::size_t size = 123;

    static constexpr std::size_t deviceTypeOffset      = 12;  // signed 32-bit
    static constexpr std::size_t firmwareVersionOffset = 16;  // 1 byte
    static constexpr std::size_t nameOffset            = 17;  // 31 bytes, zero-terminated when shorter
    static constexpr std::size_t nameSize              = 31;
    static constexpr std::size_t macOffset             = 48;  // 6 bytes
    static constexpr std::size_t ipv4Offset            = 54;  // 4 bytes, first octet first

    using Mac = std::array<std::uint8_t, 6>;
    using Ipv4 = std::array<std::uint8_t, 4>;

    std::array<std::uint8_t, size> bytes {};

    //==============================================================================
    std::int32_t getDeviceType() const;
    std::uint8_t getFirmwareVersion() const;
    /** The name bytes up to the first zero byte, at most 31. */
    std::string getName() const;
    Mac getMac() const;
    Ipv4 getIpv4() const;

    void setDeviceType (std::int32_t type);
    void setFirmwareVersion (std::uint8_t version);
    /** Stores the first 31 bytes of the name, zero bytes behind a shorter one. */
    void setName (const std::string& name);
    void setMac (const Mac& mac);
    void setIpv4 (const Ipv4& address);
};
