#include "comms/DiscoveryFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

// The record's name field has no room for a terminator when it is full: a reader must stop at
// the field's end, not run on into the MAC address behind it.
TEST (DeviceRecord, ReadsTheNameUpToItsFirstZeroByteAndNeverPastTheField)
{
    DeviceRecord record;
    record.setMac ({ 0x41, 0x42, 0x43, 0x44, 0x45, 0x46 });   // "ABCDEF" right behind the name

    const struct { std::string stored; std::string read; } cases[] =
    {
        { "Rack 1",                                     "Rack 1" },
        { std::string (31, 'x'),                        std::string (31, 'x') },
        { std::string (40, 'y'),                        std::string (31, 'y') },
        { std::string ("ab\0cd", 5),                    "ab" },
        { "",                                           "" },
    };

    for (const auto& c : cases)
    {
        record.setName (c.stored);
        EXPECT_EQ (record.getName(), c.read);
        EXPECT_EQ (record.getMac(), (DeviceRecord::Mac { 0x41, 0x42, 0x43, 0x44, 0x45, 0x46 }));
    }
}

TEST (DiscoveryRequest, RenameKeepsTheFieldsLastByteZero)
{
    const auto request = DiscoveryRequest::rename (1, std::string (31, 'z'));

    ASSERT_EQ (request.size(), 43u);
    EXPECT_EQ (request[42], 0);
    EXPECT_EQ (DiscoveryRequest::readName (request.data() + DiscoveryRequest::nameFieldOffset), std::string (30, 'z'));
    EXPECT_EQ (DiscoveryRequest::query(), (std::vector<std::uint8_t> { 0, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 0, 0, 0xFF, 0xFF }));
}

// The name field takes whole UTF-8 characters only: a character that would straddle byte 30
// stays out of it, so the unit never receives the first half of one.
TEST (DiscoveryRequest, RenameCutsTheNameAfterTheLastWholeCharacterWithinThirtyBytes)
{
    const std::string eAcute = "\xc3\xa9", euro = "\xe2\x82\xac", clef = "\xf0\x9d\x84\x9e";
    std::string fifteenAcutes;

    for (int i = 0; i < 15; ++i)
        fifteenAcutes += eAcute;

    const struct { std::string name; std::size_t sent; } cases[] =
    {
        { "a" + fifteenAcutes,                  29 },   // 31 bytes: the last 2-byte character stays out
        { fifteenAcutes,                        30 },   // exactly 30 bytes
        { std::string (28, 'x') + euro,         28 },   // a 3-byte character over byte 30
        { std::string (29, 'x') + euro,         29 },
        { std::string (27, 'x') + euro,         30 },
        { std::string (27, 'x') + clef,         27 },   // a 4-byte character over byte 30
        { std::string (26, 'x') + clef + "y",   30 },
        { "Zo" + eAcute + " 7",                 6 },
    };

    for (const auto& c : cases)
    {
        const auto request = DiscoveryRequest::rename (1, c.name);
        const auto* field = request.data() + DiscoveryRequest::nameFieldOffset;

        ASSERT_EQ (request.size(), 43u);
        EXPECT_EQ (std::string (field, field + c.sent), c.name.substr (0, c.sent)) << c.name;
        EXPECT_TRUE (std::all_of (field + c.sent, field + DiscoveryRequest::nameFieldSize,
                                  [] (std::uint8_t byte) { return byte == 0; })) << c.name;
    }
}

// A record laid out byte by byte from the service's record layout, every field with values of
// its own, so that a field read at a neighbour's offset shows.
TEST (DeviceRecord, ReadsEachFieldAtItsOffset)
{
    DeviceRecord record;

    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = (std::uint8_t) (0x80 + i % 0x40);

    const std::uint8_t type[] = { 0x04, 0x03, 0x02, 0x01 };     // 12 to 15, little-endian
    std::copy (std::begin (type), std::end (type), record.bytes.begin() + 12);
    record.bytes[16] = 0x2A;                                    // firmware
    const std::string name = "Stage";
    std::copy (name.begin(), name.end(), record.bytes.begin() + 17);
    record.bytes[17 + name.size()] = 0;                         // name, 17 to 47
    const std::uint8_t mac[] = { 0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e };
    std::copy (std::begin (mac), std::end (mac), record.bytes.begin() + 48);
    const std::uint8_t ip[] = { 10, 1, 2, 3 };
    std::copy (std::begin (ip), std::end (ip), record.bytes.begin() + 54);

    EXPECT_EQ (record.getDeviceType(), 0x01020304);
    EXPECT_EQ (record.getFirmwareVersion(), 0x2A);
    EXPECT_EQ (record.getName(), name);
    EXPECT_EQ (record.getMac(), (DeviceRecord::Mac { 0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e }));
    EXPECT_EQ (record.getIpv4(), (DeviceRecord::Ipv4 { 10, 1, 2, 3 }));
}

TEST (DiscoveryRequest, HeadersCarryLengthMarkerCommandAndTypeLittleEndian)
{
    using Bytes = std::vector<std::uint8_t>;
    Bytes rename { 31, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 1, 0, 0x02, 0x01, 'Q', 'D', 'X' };
    rename.resize (43, 0);

    EXPECT_EQ (DiscoveryRequest::rename (0x0102, "QDX"), rename);
    EXPECT_EQ (DiscoveryRequest::identify (0x0102), (Bytes { 0, 0, 0, 0, 0xED, 0xAC, 0xEF, 0x0D, 2, 0, 0x02, 0x01 }));
}
