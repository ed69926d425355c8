#include "comms/DiscoveryFormat.h"

#include <gtest/gtest.h>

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
