/*
 * Checks the texts made from a unit's addresses, name and type number, using fixed bytes.
 */
#include "ui/DeviceTexts.h"

#include <gtest/gtest.h>

TEST (DeviceTexts, MacAndIpTextsAreTheKeysOfAUnit)
{
    EXPECT_EQ (formatMacAddress ({ 0x00, 0x0A, 0xFF, 0x10, 0x00, 0x01 }), "00:0a:ff:10:00:01");
    EXPECT_EQ (formatIpAddress ({ 10, 0, 0, 255 }), "10.0.0.255");
    EXPECT_EQ (formatIpAddress ({ 192, 168, 1, 20 }), "192.168.1.20");
    EXPECT_EQ (formatIpAddress ({ 0, 0, 0, 0 }), "0.0.0.0");
}

TEST (DeviceTexts, NameIsLatin1UpToTheFirstZeroAndTypeNamesComeFromTheTable)
{
    DeviceRecord record;
    // Byte e9 is an e with acute accent in Latin-1; the expected text has the same letter as the
    // UTF-8 bytes c3 a9.
    record.setName ("Caf\xe9 12");
    record.setIpv4 ({ 10, 1, 2, 3 });
    record.setMac ({ 2, 0, 0, 0, 0, 0x2a });

    EXPECT_EQ (DeviceTexts::name (record), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 12")));
    EXPECT_EQ (DeviceTexts::ipText (record), "10.1.2.3");
    EXPECT_EQ (DeviceTexts::macText (record), "02:00:00:00:00:2a");

    // 40 characters go in and 31 come back, so a longer name is cut.
    record.setName (std::string (40, 'x'));
    EXPECT_EQ (DeviceTexts::name (record), juce::String::repeatedString ("x", 31));

    struct Case { std::int32_t type; const char* name; };
    // Types below 0 or above 3 give an empty text.
    for (const auto& c : { Case { 0, "5718 Console" }, Case { 1, "3906 QDX" }, Case { 2, "VRX24" },
                           Case { 3, "DeviceTypeMax" }, Case { 4, "" }, Case { -1, "" } })
        EXPECT_EQ (DeviceTexts::typeName (c.type), c.name) << c.type;
}
