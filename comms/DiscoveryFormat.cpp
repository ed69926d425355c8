/*
 * Turns discovery requests and unit records into bytes and back by placing each field at a fixed
 * offset, so neither struct padding nor the host's byte order matters. Integers wider than a byte
 * pass through one pair of little-endian helpers, and every request starts in requestWithHeader as
 * a zero-filled block. The functions that take a raw pointer rely on the caller for enough bytes
 * behind it.
 */
#include "comms/DiscoveryFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
    void putLittleEndian (std::uint8_t* bytes, std::uint32_t value, std::size_t numBytes)
    {
        // The lowest byte goes first: 0x0DEFACED with numBytes 4 becomes ED AC EF 0D. numBytes
        // must not exceed 4, since a shift by the full width of the value is undefined.
        for (std::size_t i = 0; i < numBytes; ++i)
            bytes[i] = (std::uint8_t) (value >> (8 * i));
    }

    std::uint32_t getLittleEndian (const std::uint8_t* bytes, std::size_t numBytes)
    {
        std::uint32_t value = 0;

        // Each byte is widened before the shift, so a top byte of 0x80 or more cannot run into the
        // sign bit of an int.
        for (std::size_t i = 0; i < numBytes; ++i)
            value |= (std::uint32_t) bytes[i] << (8 * i);

        return value;
    }

    std::string textUpToZero (const std::uint8_t* bytes, std::size_t maxSize)
    {
        // Without a zero byte the search returns the end of the field, so a full 31-byte name
        // comes back whole.
        const auto* end = std::find (bytes, bytes + maxSize, std::uint8_t { 0 });
        return std::string (bytes, end);
    }

    std::vector<std::uint8_t> requestWithHeader (DiscoveryCommand command, std::uint16_t deviceType,
                                                 std::size_t payloadLength)
    {
        DiscoveryHeader header;
        header.payloadLength = (std::uint32_t) payloadLength;
        header.command = (std::uint16_t) command;
        header.deviceType = deviceType;

        // The zero fill also terminates a rename's name, because rename copies only the name's own
        // bytes.
        std::vector<std::uint8_t> request (DiscoveryHeader::size + payloadLength, 0);
        header.writeTo (request.data());
        return request;
    }

    /** The length of the longest start of the UTF-8 text that fits in maxSize bytes and ends
        on a whole character: the cut never falls in front of a continuation byte. */
    std::size_t wholeCharactersWithin (const std::string& text, std::size_t maxSize)
    {
        auto length = std::min (text.size(), maxSize);

        // With maxSize 30 and a two-byte character at bytes 29 and 30, length starts at 30, finds
        // a continuation byte there and drops to 29, leaving the character out whole. Text that
        // fits is never shortened.
        while (length > 0 && length < text.size() && ((std::uint8_t) text[length] & 0xC0) == 0x80)
            --length;

        return length;
    }
}

//==============================================================================
void DiscoveryHeader::writeTo (std::uint8_t* bytes) const
{
    putLittleEndian (bytes + payloadLengthOffset, payloadLength, 4);
    putLittleEndian (bytes + markerOffset, marker, 4);
    putLittleEndian (bytes + commandOffset, command, 2);
    putLittleEndian (bytes + deviceTypeOffset, deviceType, 2);
}

// The marker is returned as it arrived, without a comparison with markerValue.
DiscoveryHeader DiscoveryHeader::readFrom (const std::uint8_t* bytes)
{
    DiscoveryHeader header;
    header.payloadLength = getLittleEndian (bytes + payloadLengthOffset, 4);
    header.marker = getLittleEndian (bytes + markerOffset, 4);
    header.command = (std::uint16_t) getLittleEndian (bytes + commandOffset, 2);
    header.deviceType = (std::uint16_t) getLittleEndian (bytes + deviceTypeOffset, 2);
    return header;
}

//==============================================================================
std::vector<std::uint8_t> DiscoveryRequest::query()
{
    return requestWithHeader (DiscoveryCommand::query, DiscoveryHeader::anyDeviceType, 0);
}

// The header keeps only the low 16 bits of the type, so -1 would go out as 0xFFFF, the value of
// anyDeviceType.
std::vector<std::uint8_t> DiscoveryRequest::rename (std::int32_t deviceType, const std::string& newName)
{
    auto request = requestWithHeader (DiscoveryCommand::rename, (std::uint16_t) deviceType, nameFieldSize);
    const auto length = wholeCharactersWithin (newName, nameFieldSize - 1);   // the field's last byte stays zero
    std::memcpy (request.data() + nameFieldOffset, newName.data(), length);
    return request;
}

std::vector<std::uint8_t> DiscoveryRequest::identify (std::int32_t deviceType)
{
    return requestWithHeader (DiscoveryCommand::identify, (std::uint16_t) deviceType, 0);
}

std::string DiscoveryRequest::readName (const std::uint8_t* nameField)
{
    return textUpToZero (nameField, nameFieldSize);
}

//==============================================================================
std::int32_t DeviceRecord::getDeviceType() const
{
    return (std::int32_t) getLittleEndian (bytes.data() + deviceTypeOffset, 4);
}

std::uint8_t DeviceRecord::getFirmwareVersion() const
{
    return bytes[firmwareVersionOffset];
}

std::string DeviceRecord::getName() const
{
    return textUpToZero (bytes.data() + nameOffset, nameSize);
}

DeviceRecord::Mac DeviceRecord::getMac() const
{
    Mac mac;
    std::copy_n (bytes.begin() + macOffset, mac.size(), mac.begin());
    return mac;
}

DeviceRecord::Ipv4 DeviceRecord::getIpv4() const
{
    Ipv4 address;
    std::copy_n (bytes.begin() + ipv4Offset, address.size(), address.begin());
    return address;
}

void DeviceRecord::setDeviceType (std::int32_t type)
{
    putLittleEndian (bytes.data() + deviceTypeOffset, (std::uint32_t) type, 4);
}

void DeviceRecord::setFirmwareVersion (std::uint8_t version)
{
    bytes[firmwareVersionOffset] = version;
}

void DeviceRecord::setName (const std::string& name)
{
    auto* const field = bytes.data() + nameOffset;
    // Without this, writing "Hall" over "Rack 12" would read back as "Hall 12".
    std::fill_n (field, nameSize, std::uint8_t { 0 });
    std::memcpy (field, name.data(), std::min (name.size(), nameSize));
}

void DeviceRecord::setMac (const Mac& mac)
{
    std::copy (mac.begin(), mac.end(), bytes.begin() + macOffset);
}

void DeviceRecord::setIpv4 (const Ipv4& address)
{
    std::copy (address.begin(), address.end(), bytes.begin() + ipv4Offset);
}
