#include "ui/ApplicationFolder.h"
#include "ui/RackSettings.h"

#include "helpers/ConfigHome.h"

#include <gtest/gtest.h>

TEST (RackSettings, LockValuesComeIntoRange)
{
    const struct { const char* value; std::int32_t state; } cases[] =
    {
        { "0", 0 }, { "1", 1 }, { "10", 1 }, { "7", 0 }, { "", 0 }, { "-1", 0 }, { "true", 0 }, { " 1", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RackSettings::lockStateOf (c.value), c.state) << '"' << c.value << '"';
}

TEST (RackSettings, ReadsAndWritesTheSixteenKeys)
{
    juce::PropertySet settings;
    settings.setValue ("Mac0", "02:00:00:00:00:11");
    settings.setValue ("Lock2", "1");
    settings.setValue ("Lock3", "7");

    RackData data;
    RackSettings::read (settings, data);
    EXPECT_EQ (data.savedMac[0].get(), "02:00:00:00:00:11");
    EXPECT_TRUE (data.savedMac[1].isEmpty()) << "a missing key gives an empty MAC";

    for (int slot = 0; slot < RackData::numRacks; ++slot)
        EXPECT_EQ (data.racks[(size_t) slot].values[ParamRow::comms], slot == 2 ? 1 : 0) << slot;

    for (const auto& flags : data.dirty)
        for (const auto& flag : flags)
            EXPECT_EQ (flag, 0) << "reading the settings sends nothing";

    // At the end of a run: slot 1 holds a unit; slot 4 held one earlier but not any more.
    data.racks[1].macText = "02:00:00:00:00:12";
    data.unitOfRack[1] = 0;
    data.racks[4].macText = "02:00:00:00:00:14";
    data.racks[1].values[ParamRow::comms] = 1;

    juce::PropertySet written;
    RackSettings::write (data, written);
    EXPECT_EQ (written.getAllProperties().size(), 16);
    EXPECT_EQ (written.getValue ("Mac1"), "02:00:00:00:00:12");
    EXPECT_EQ (written.getValue ("Mac4"), "not present");
    EXPECT_EQ (written.getValue ("Mac0"), "not present");
    EXPECT_EQ (written.getValue ("Lock1"), "1");
    EXPECT_EQ (written.getValue ("Lock2"), "1");
    EXPECT_EQ (written.getValue ("Lock3"), "0");
}

TEST (RackSettings, OlderFileIsCopiedInOnceAndStays)
{
    const ConfigHome configHome;
    const auto older = RackSettings::olderFile();
    EXPECT_EQ (RackSettings::file(), ApplicationFolder::current().getChildFile ("Veln3906QDXapp.settings"));
    EXPECT_EQ (older.getFileName(), "Veln3906QDXapp.settings");
    EXPECT_NE (older.getParentDirectory(), ApplicationFolder::current());

    ASSERT_TRUE (older.getParentDirectory().createDirectory());
    ASSERT_TRUE (older.replaceWithText ("older"));
    RackSettings::migrate();
    EXPECT_EQ (RackSettings::file().loadFileAsString(), "older");
    EXPECT_TRUE (older.existsAsFile());

    ASSERT_TRUE (older.replaceWithText ("older still"));
    RackSettings::migrate();
    EXPECT_EQ (RackSettings::file().loadFileAsString(), "older") << "only while there is no settings file";
}

TEST (RackSettings, SettingsFileKeepsTheKeysAcrossRuns)
{
    const ConfigHome configHome;
    RackData first;
    first.racks[6].macText = "02:00:00:00:00:16";
    first.unitOfRack[6] = 2;
    first.racks[6].values[ParamRow::comms] = 1;

    {
        juce::ApplicationProperties properties;
        properties.setStorageParameters (RackSettings::options());
        RackSettings::write (first, *properties.getUserSettings());
    }

    const auto xml = juce::parseXML (RackSettings::file());
    ASSERT_NE (xml, nullptr) << "the framework's XML properties file";

    juce::ApplicationProperties properties;
    properties.setStorageParameters (RackSettings::options());
    RackData second;
    RackSettings::read (*properties.getUserSettings(), second);
    EXPECT_EQ (second.savedMac[6].get(), "02:00:00:00:00:16");
    EXPECT_EQ (second.savedMac[5].get(), "not present");
    EXPECT_EQ (second.racks[6].values[ParamRow::comms], 1);
}
