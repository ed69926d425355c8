/*
 * Checks the cache that keeps a unit's channel names and notes in a file named after its MAC
 * address. The checksum, the file name and the encode and decode steps are tested through direct
 * calls, while the fixture tests drive reading and writing through repeated `tick()` calls on the
 * same rack data. Those ticks depend on order: the first one that sees a unit may read its file,
 * and later ones write when a text has changed. A `ConfigHome` has to exist before a file is asked
 * for, since that request creates the application folder.
 */
#include "ui/ApplicationFolder.h"
#include "ui/LabelText.h"
#include "ui/UnitLabelCache.h"

#include "helpers/ConfigHome.h"

#include <gtest/gtest.h>

namespace
{
    // `strlen` leaves the terminating null out of the hash, so "" hashes no bytes and gives the
    // FNV starting value 0x811c9dc5.
    std::uint32_t checksumOf (const char* utf8)
    {
        return UnitLabelCache::checksum (utf8, std::strlen (utf8));
    }

    /** The text of a cache file with the given body lines (joined with CR LF) and a checksum
        line of our choosing. */
    juce::String cacheText (const juce::String& checksumLine, const juce::String& body)
    {
        // The checksum covers what follows the first line feed, so `body` must be the very text
        // that was given to `hexChecksum`.
        return checksumLine + "\r\n" + body;
    }

    // `sizeInBytes()` counts the terminating null, hence the minus one. Widening to 64 bits keeps
    // a checksum with its top bit set positive, so it still prints as at most eight digits.
    juce::String hexChecksum (const juce::String& body)
    {
        const auto utf8 = body.toUTF8();
        return juce::String::toHexString ((juce::int64) UnitLabelCache::checksum (utf8.getAddress(), utf8.sizeInBytes() - 1));
    }

    const juce::String mac ("00:1a:2b:3c:4d:5e");

    /** A slot holding the unit `mac`, with an empty application folder of the test's own. */
    struct CacheFixture : ::testing::Test
    {
        void SetUp() override
        {
            data.racks[2].macText = mac;
        }

        juce::File file() const    { return UnitLabelCache::fileFor (mac); }

        // Declared first, so it is built before the data and the cache and destroyed after them.
        ConfigHome configHome;
        RackData data;
        UnitLabelCache cache;
    };
}

// Sign extension turns the byte 0xc3 into 0xffffffc3 before it is mixed in, so text beyond ASCII
// hashes differently from the published function. Changing this would make existing files with
// such text fail their checksum.
TEST (UnitLabelCache, ChecksumIsFnv1aOverSignExtendedBytes)
{
    // Bytes below 0x80 give the published 32-bit FNV-1a; bytes above it are sign-extended.
    const struct { const char* bytes; std::uint32_t expected; } cases[] =
    {
        { "",                                             0x811c9dc5u },
        { "a",                                            0xe40c292cu },
        { "foobar",                                       0xbf9cf968u },
        { "\xc3\xa9",                                     0x3cfa68c1u },
        { "L0=Grosse Trommel (Fu\xc3\x9f)\r\n",           0x8532f348u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checksumOf (c.bytes), c.expected) << c.bytes;
}

TEST (UnitLabelCache, FileIsNamedAfterTheMacInTheApplicationFolder)
{
    const ConfigHome configHome;
    const auto file = UnitLabelCache::fileFor (mac);
    EXPECT_EQ (file.getFileName(), "Veln3906QDXapp_00_1a_2b_3c_4d_5e.last");
    EXPECT_EQ (file.getParentDirectory(), ApplicationFolder::current());
    EXPECT_TRUE (ApplicationFolder::current().isDirectory()) << "asking for the file creates the folder";

    // The current folder lies one level deeper than the older one, so the two paths never
    // coincide.
    EXPECT_EQ (ApplicationFolder::current(), configHome.folder.getChildFile ("Veln/Veln3906QDXapp"));
    EXPECT_EQ (ApplicationFolder::older(), configHome.folder.getChildFile ("Veln3906QDXapp"));
}

TEST (UnitLabelCache, EncodesAndDecodesTheEightChannels)
{
    std::array<juce::String, numChannels> names, notes;

    // Note 3 is left empty to show that an empty text is written as "N3=" and comes back as an
    // empty string, not as a missing value.
    for (size_t k = 0; k < names.size(); ++k)
    {
        names[k] = "Ch " + juce::String ((int) k);
        notes[k] = k == 3 ? juce::String() : "note (" + juce::String ((int) k) + ")";
    }

    const auto bytes = UnitLabelCache::encode (names, notes);
    const auto text = bytes.toString();
    const auto lines = juce::StringArray::fromLines (text);
    ASSERT_EQ (lines.size(), 18) << "17 lines, each ended by CR LF";
    EXPECT_EQ (lines[1], "L0=Ch 0");
    EXPECT_EQ (lines[8], "N3=");
    EXPECT_TRUE (text.contains ("L7=Ch 7\r\nN7=note (7)"));
    EXPECT_EQ (lines[0], "CS=" + hexChecksum (text.fromFirstOccurrenceOf ("\n", false, false)));

    // The size is passed explicitly because the block's data need not end in a null.
    const auto labels = UnitLabelCache::decode (juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()));
    ASSERT_TRUE (labels.has_value());

    for (size_t k = 0; k < names.size(); ++k)
    {
        EXPECT_EQ (labels->names[k], names[k]);
        EXPECT_EQ (labels->notes[k], notes[k]);
    }
}

TEST (UnitLabelCache, DecodeRules)
{
    // Only the L0, N0 and "L 2" lines yield texts. The others have an unknown letter, a channel
    // above 7, no equals sign or a second one; they are dropped singly and do not make the whole
    // file fail.
    const juce::String body ("L0=Kick\r\nN0=in\r\nL 2=Snare\r\nX3=nothing\r\nL9=out of range\r\nno equals\r\nN1=a=b\r\n");
    const auto good = hexChecksum (body);

    const struct { const char* what; juce::String text; bool accepted; } cases[] =
    {
        { "lower-case checksum",            cacheText ("CS=" + good, body),                 true },
        { "upper-case checksum",            cacheText ("CS=" + good.toUpperCase(), body),   true },
        { "non-hex characters passed over", cacheText ("CS=" + good.substring (0, 2) + " g" + good.substring (2), body), true },
        { "edited without a new checksum",  cacheText ("CS=" + good, body.replace ("Kick", "Kik")), false },
        { "no checksum line",               cacheText ("XS=" + good, body),                 false },
        { "only the checksum line",         "CS=" + good,                                   false },
        { "empty",                          {},                                             false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto labels = UnitLabelCache::decode (c.text);
        // The assertion ends the test on a mismatch, so `labels` is never dereferenced below while
        // empty.
        ASSERT_EQ (labels.has_value(), c.accepted);

        if (! c.accepted)
            continue;

        EXPECT_EQ (labels->names[0], juce::String ("Kick"));
        EXPECT_EQ (labels->notes[0], juce::String ("in"));
        EXPECT_EQ (labels->names[2], juce::String ("Snare")) << "blanks before the number are allowed";
        EXPECT_FALSE (labels->notes[1].has_value()) << "split at the first '=': \"a=b\" is no name";
        EXPECT_FALSE (labels->names[1].has_value());
        EXPECT_FALSE (labels->notes[3].has_value());
    }
}

TEST_F (CacheFixture, FirstTickWritesNothingAndLaterChangesAreWritten)
{
    // Set before the first tick, so it belongs to the starting state and does not count as a
    // change.
    data.racks[2].channelName[0] = "Kick";
    EXPECT_FALSE (cache.tick (data));
    EXPECT_FALSE (file().exists()) << "the first tick only reads";

    cache.tick (data);
    EXPECT_FALSE (file().exists()) << "nothing changed since the first tick";

    data.racks[2].channelNotes[5] = "room";
    cache.tick (data);
    // One changed note writes the whole set: the earlier "Kick" and the untouched default "Channel
    // 2" are in the file too.
    const auto labels = UnitLabelCache::decode (file().loadFileAsString());
    ASSERT_TRUE (labels.has_value());
    EXPECT_EQ (labels->names[0], juce::String ("Kick"));
    EXPECT_EQ (labels->notes[5], juce::String ("room"));
    EXPECT_EQ (labels->names[1], juce::String ("Channel 2"));
}

TEST_F (CacheFixture, AFileIsReadOnceWhenItsUnitIsFirstSeen)
{
    std::array<juce::String, numChannels> names, notes;
    names.fill ("cached");
    notes.fill ("cached note");
    const auto bytes = UnitLabelCache::encode (names, notes);
    ASSERT_TRUE (file().replaceWithData (bytes.getData(), bytes.getSize()));

    // The return value concerns the selected rack, so slot 2 has to be selected for the tick to
    // report true.
    data.selectedRack = 2;
    EXPECT_TRUE (cache.tick (data)) << "the selected rack got new texts";
    EXPECT_EQ (data.racks[2].channelName[4].get(), "cached");
    EXPECT_EQ (data.racks[2].channelNotes[7].get(), "cached note");

    data.racks[2].channelName[4] = "typed";
    cache.tick (data);
    EXPECT_EQ (UnitLabelCache::decode (file().loadFileAsString())->names[4], juce::String ("typed"));

    // The same unit in another slot later in the run: that slot keeps its own texts.
    data.racks[6].macText = mac;
    // Being seen is tied to the unit, not to the slot. The file now holds "typed" for channel
    // index 4, so a second read would show here instead of the default "Channel 5".
    EXPECT_FALSE (cache.tick (data));
    EXPECT_EQ (data.racks[6].channelName[4].get(), "Channel 5");
}

TEST_F (CacheFixture, AHandEditedFileIsIgnoredAndRewrittenAtTheNextChange)
{
    std::array<juce::String, numChannels> names, notes;
    names.fill ("cached");
    // The replacement changes the texts but not the checksum line, so decoding refuses the file.
    const auto edited = UnitLabelCache::encode (names, notes).toString().replace ("cached", "edited");
    ASSERT_TRUE (file().replaceWithText (edited, false, false, nullptr));

    cache.tick (data);
    EXPECT_EQ (data.racks[2].channelName[0].get(), "Channel 1");
    cache.tick (data);
    EXPECT_EQ (file().loadFileAsString(), edited) << "left alone while nothing changes";

    data.racks[2].channelName[1] = "Snare";
    cache.tick (data);
    const auto labels = UnitLabelCache::decode (file().loadFileAsString());
    ASSERT_TRUE (labels.has_value());
    // "Channel 1" rather than "edited" shows that the rewrite takes its texts from the slot and
    // merges nothing from the refused file.
    EXPECT_EQ (labels->names[0], juce::String ("Channel 1"));
    EXPECT_EQ (labels->names[1], juce::String ("Snare"));
}

TEST_F (CacheFixture, TheLargestFileThisProgramWritesIsRead)
{
    std::array<juce::String, numChannels> names, notes;
    names.fill (juce::String::repeatedString ("n", LabelText::maxLength));
    notes.fill (juce::String::repeatedString ("a", LabelText::maxLength));
    const auto bytes = UnitLabelCache::encode (names, notes);
    // Each of the 16 lines adds five bytes to its text ("L0=" and CR LF), and the checksum line
    // takes at most 13. Raising `maxLength` therefore needs a look at `maxFileSize`, or full files
    // would no longer be read back.
    EXPECT_LE (bytes.getSize(), (size_t) UnitLabelCache::maxFileSize);
    ASSERT_TRUE (file().replaceWithData (bytes.getData(), bytes.getSize()));

    cache.tick (data);
    EXPECT_EQ (data.racks[2].channelName[0].get(), names[0]);
    EXPECT_EQ (data.racks[2].channelNotes[7].get(), notes[7]);
}

TEST (UnitLabelCache, HostileFilesGiveNoTexts)
{
    // Each file has a right checksum and names channel 1 "Snare"; what it gives channel 0 must
    // not be taken, and the unit's file counts as dealt with for the run all the same.
    const auto filler = juce::String::repeatedString ("X0=unused line\r\n", UnitLabelCache::maxFileSize / 16);

    // A filler line is 16 bytes, so the filler falls at most 15 short of the limit and the 22
    // bytes of the first two lines carry it over. `read` is false where the whole file is refused,
    // true where only the bad text is dropped.
    const struct { const char* what; juce::String body; bool read; } cases[] =
    {
        { "a file larger than any this program writes",  "L0=hostile\r\nL1=Snare\r\n" + filler,                        false },
        { "a character that a name cannot hold",         juce::String::fromUTF8 ("L0=Fu\xc3\x9f\r\nL1=Snare\r\n"),     true },
        { "a store key in a name",                       "L0=Rack 3 Mac Address 02:bb:bb:bb:bb:bb\r\nL1=Snare\r\n",    true },
        { "a note longer than any typed one",
          "N0=" + juce::String::repeatedString ("a", LabelText::maxLength + 1) + "\r\nL1=Snare\r\n",                    true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case uses the same MAC and so the same file name; a new folder and a new cache
        // keep one case from affecting the next.
        const ConfigHome configHome;
        RackData data;
        UnitLabelCache cache;
        data.racks[2].macText = mac;
        const auto file = UnitLabelCache::fileFor (mac);
        // The null line ending keeps CR LF as it is; converting it would break the checksum.
        ASSERT_TRUE (file.replaceWithText (cacheText ("CS=" + hexChecksum (c.body), c.body), false, false, nullptr));

        cache.tick (data);
        EXPECT_EQ (data.racks[2].channelName[0].get(), "Channel 1");
        EXPECT_EQ (data.racks[2].channelNotes[0].get(), "Notes/Comments");
        EXPECT_EQ (data.racks[2].channelName[1].get(), c.read ? "Snare" : "Channel 2");

        // This file would be accepted on a first read, so the unchanged default proves that no
        // second read took place.
        const juce::String good ("L0=good\r\n");
        ASSERT_TRUE (file.replaceWithText (cacheText ("CS=" + hexChecksum (good), good), false, false, nullptr));
        cache.tick (data);
        EXPECT_EQ (data.racks[2].channelName[0].get(), "Channel 1") << "read once per run";
    }
}
