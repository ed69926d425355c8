/*
 * Checks how rack settings get from text to RackData and back, and which settings files are
 * accepted at all. The first tests work on values and property sets in memory; the later ones put
 * real files at the paths that RackSettings gives, each with a ConfigHome created before the first
 * path is asked for. Reading fills the saved MACs and locks, while writing goes by the units that
 * the slots hold at that moment, so a value that was read is not simply written back. The file
 * tests depend on order: a file has to be complete on disk before migrate, setAsideUnreadable or a
 * new properties object looks at it.
 */
#include "ui/ApplicationFolder.h"
#include "ui/RackSettings.h"

#include "helpers/ConfigHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST (RackSettings, LockValuesComeIntoRange)
{
    // The result is 0 or 1 whatever the text. "10" gives 1, but "7", "true" and a 1 after a space
    // give 0, so being nonzero or true is not enough to lock.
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
    // Three of the sixteen keys are set, so the same read also covers missing keys and, with
    // Lock3, a value out of range.
    settings.setValue ("Mac0", "02:00:00:00:00:11");
    settings.setValue ("Lock2", "1");
    settings.setValue ("Lock3", "7");

    RackData data;
    RackSettings::read (settings, data);
    EXPECT_EQ (data.savedMac[0].get(), "02:00:00:00:00:11");
    EXPECT_TRUE (data.savedMac[1].isEmpty()) << "a missing key gives an empty MAC";

    for (int slot = 0; slot < RackData::numRacks; ++slot)
    {
        // Slot 2 alone has a stored "1". Slot 3 falls to 0 because "7" is not a lock state, and
        // the other slots because their keys are missing.
        EXPECT_EQ (data.savedLock[(size_t) slot], slot == 2 ? 1 : 0) << slot;
        EXPECT_EQ (data.racks[(size_t) slot].values[ParamRow::comms], 0) << "a lock goes with its unit, not to a slot";
    }

    for (const auto& flags : data.dirty)
        for (const auto& flag : flags)
            EXPECT_EQ (flag, 0) << "reading the settings sends nothing";

    // At the end of a run: slot 1 holds a unit; slot 4 held one earlier but not any more.
    data.racks[1].macText = "02:00:00:00:00:12";
    // 0 is a valid unit position, so slot 1 counts as occupied. Slot 4 gets a MAC text but no unit
    // here, which is why its MAC is not written below.
    data.unitOfRack[1] = 0;
    data.racks[4].macText = "02:00:00:00:00:14";
    data.racks[1].values[ParamRow::comms] = 1;

    juce::PropertySet written;
    RackSettings::write (data, written);
    // Eight slots with a Mac and a Lock key each: empty slots are written too.
    EXPECT_EQ (written.getAllProperties().size(), 16);
    EXPECT_EQ (written.getValue ("Mac1"), "02:00:00:00:00:12");
    EXPECT_EQ (written.getValue ("Mac4"), "not present");
    // Mac0 was read at the start, but no unit took slot 0, so the saved MAC does not return to the
    // file.
    EXPECT_EQ (written.getValue ("Mac0"), "not present");
    EXPECT_EQ (written.getValue ("Lock1"), "1");
    EXPECT_EQ (written.getValue ("Lock2"), "0") << "its unit did not come back: no slot took the lock";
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
    // The older file is copied, not moved.
    EXPECT_TRUE (older.existsAsFile());

    // The new text makes a second copy visible: with the same text in both files, overwriting
    // would go unnoticed.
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
        // The properties object ends with this block, and its destructor saves pending changes.
        // Without the block the file might not be on disk yet when it is parsed below.
        juce::ApplicationProperties properties;
        properties.setStorageParameters (RackSettings::options());
        RackSettings::write (first, *properties.getUserSettings());
    }

    const auto xml = juce::parseXML (RackSettings::file());
    ASSERT_NE (xml, nullptr) << "the framework's XML properties file";
    EXPECT_LT (RackSettings::file().getSize(), 1024);
    EXPECT_TRUE (RackSettings::isReadable (RackSettings::file().loadFileAsString())) << "the file written is read again";

    // A fresh object has to load the file, so the values below come from disk and not from the
    // first object's memory.
    juce::ApplicationProperties properties;
    properties.setStorageParameters (RackSettings::options());
    RackData second;
    RackSettings::read (*properties.getUserSettings(), second);
    EXPECT_EQ (second.savedMac[6].get(), "02:00:00:00:00:16");
    EXPECT_EQ (second.savedMac[5].get(), "not present");
    EXPECT_EQ (second.savedLock[6], 1);
}

TEST (RackSettings, OnlyTheShapeTheFrameworkWritesIsReadAndAnyOtherFileIsSetAside)
{
    const ConfigHome configHome;
    const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n");
    const juce::String written = declaration + "<PROPERTIES>\n  <VALUE name=\"Lock2\" val=\"1\"/>\n  <VALUE name=\"Mac0\" val=\"02:00:00:00:00:11\"/>\n</PROPERTIES>\n";
    const auto nested = [] (const juce::String& open, const juce::String& close, int depth)
    {
        // For example, "<a>", "</a>" and depth 2 give <PROPERTIES><a><a></a></a></PROPERTIES>:
        // well formed, but with elements inside elements.
        return "<PROPERTIES>" + juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth) + "</PROPERTIES>";
    };
    const auto padded = [&] (juce::int64 size)
    {
        // A space is one byte in UTF-8, so the text comes out at exactly the given number of
        // bytes, provided that size is not below the length of the written text.
        return written + juce::String::repeatedString (" ", (int) (size - (juce::int64) written.getNumBytesAsUTF8()));
    };

    // The accepted texts show what may vary: the declaration, either kind of quote, line ends,
    // space around tags, and ">" or "/" inside a value. The size limit is inclusive: maxFileBytes
    // passes and one byte more is refused. Comments, CDATA, a DOCTYPE, nested values, loose text
    // or a second root are each enough to refuse a file.
    const struct { juce::String text; bool readable; } cases[] =
    {
        { written, true },
        { "<PROPERTIES><VALUE name=\"Lock2\" val=\"1\"/></PROPERTIES>", true },
        { declaration + "<PROPERTIES/>\n", true },
        { "<PROPERTIES>\r\n\t<VALUE name='Mac1' val=\"a>b/\" />\r\n</PROPERTIES >", true },
        { padded (RackSettings::maxFileBytes), true },
        { padded (RackSettings::maxFileBytes + 1), false },
        { "", false },
        { "<?xml version=\"1.0\"?>\n<PROPERTIES>\n <?x?>\nt\n<VALUE", false },   // loops the framework's reader
        { "<PROPERTIES> <?x?>", false },
        { "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"&b;\">]><PROPERTIES><VALUE name=\"Mac0\" val=\"&a;\"/></PROPERTIES>", false },
        { "<PROPERTIES><!-- a note --></PROPERTIES>", false },
        { "<PROPERTIES><![CDATA[x]]></PROPERTIES>", false },
        { nested ("<a>", "</a>", 50000), false },
        { nested ("<VALUE name=\"x\">", "</VALUE>", 2), false },
        { "<PROPERTIES><VALUE name=\"Mac0\" val=\"x\"></VALUE></PROPERTIES>", false },
        { "<PROPERTIES>text</PROPERTIES>", false },
        { "<PROPERTIES></PROPERTIES><PROPERTIES/>", false },
        { "<PROPERTIESX/>", false },
        { "<OTHER/>", false },
        { "<PROPERTIES><VALUE name=\"Mac0\"/>", false },
        { "<PROPERTIES><VALUE name=\"Mac0<\"/></PROPERTIES>", false },
        { "<?xml version=\"1.0\" <x> ?><PROPERTIES/>", false },
        { "PROP\x01\x00\x00\x00", false },
    };

    const auto plant = [] (const juce::String& text)
    {
        // A FileOutputStream on an existing file starts at its end, so without this an accepted
        // text would stay in front of the next one.
        RackSettings::file().deleteFile();
        juce::FileOutputStream out (RackSettings::file());
        // The bytes go out unchanged, line ends included, and the stream closes on return, before
        // the file is examined.
        return out.openedOk() && out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    };

    // Opening an output stream does not create missing folders.
    ASSERT_TRUE (RackSettings::file().getParentDirectory().createDirectory());

    for (const auto& c : cases)
    {
        // The padded and nested texts are very long, so the trace shows just their beginning.
        SCOPED_TRACE (c.text.substring (0, 200));
        EXPECT_EQ (RackSettings::isReadable (c.text), c.readable);

        ASSERT_TRUE (plant (c.text));
        RackSettings::setAsideUnreadable();
        // An accepted file stays where it is; a refused one leaves its place free for new
        // settings.
        EXPECT_EQ (RackSettings::file().existsAsFile(), c.readable);

        if (! c.readable)
        {
            EXPECT_EQ (RackSettings::unreadableFile().loadFileAsString(), c.text) << "kept for the user, replacing the one before";
        }
    }

    EXPECT_EQ (RackSettings::unreadableFile().getFileName(), "Veln3906QDXapp.settings.unreadable");
    EXPECT_EQ (RackSettings::unreadableFile().getParentDirectory(), RackSettings::file().getParentDirectory());

    // A settings file that is a pipe would hold the start until something writes into it: it is
    // not opened, only set aside.
    ASSERT_TRUE (RackSettings::file().deleteFile());
    // mkfifo fails if the path exists, hence the delete before it.
    ASSERT_EQ (::mkfifo (RackSettings::file().getFullPathName().toRawUTF8(), 0600), 0);
    RackSettings::setAsideUnreadable();
    EXPECT_FALSE (RackSettings::file().exists());
    // Existence is all that is checked, since loading the pipe's text would wait for a writer.
    EXPECT_TRUE (RackSettings::unreadableFile().exists());
}
