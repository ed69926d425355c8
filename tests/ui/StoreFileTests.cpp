/*
 * Checks the store format in both directions, and the StoredText functions that read and replace
 * the files. StoreFile::write() turns a RackData into text; StoreFile::read() turns text or a file
 * into records, which StoreFile::load() applies to another RackData. A record goes to the slot
 * that holds its unit's MAC address, so a test sets the addresses before it loads. Most load cases
 * are small changes to one golden store kept with the sources.
 */
#include "ui/LabelText.h"
#include "ui/StoreFile.h"
#include "ui/StoredText.h"

#include "helpers/UnwritableFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>


namespace
{
    /** The golden store was written by hand from the format: eight records, slot 3 without a
        unit, two named channels, and the values 7, 50 and -3 in rows 0, 1 and 8 of slot 0. */
    juce::File goldenStore()
    {
        // The path starts at the source folder given at build time, so the tests can run from any
        // working directory.
        return juce::File (QDX_SOURCE_DIR).getChildFile ("tests/ui/fixtures/golden-store.bin");
    }

    // One digit for the slot, so mac (2) is "02:00:00:00:00:12". Records have the numbers 0 to 7,
    // which makes mac (9) an address that no record has.
    juce::String mac (int slot)     { return "02:00:00:00:00:1" + juce::String (slot); }

    /** The state the golden store was written from. */
    void setGoldenState (RackData& data)
    {
        // Slot 3 keeps its empty address, which is how a slot without a unit looks.
        for (int r = 0; r < RackData::numRacks; ++r)
            if (r != 3)
                data.racks[(size_t) r].macText = mac (r);

        data.racks[0].channelName[0] = "Kick In";
        data.racks[0].channelNotes[0] = "D112 (close)";
        data.racks[5].channelName[7] = "Vox/Lead";
        // Empty on purpose: it has to come back as an empty text, not as the default one.
        data.racks[5].channelNotes[7] = "";
        data.racks[0].values[0] = 7;
        data.racks[0].values[1] = 50;
        // Below the range of its row, so loading the golden store gives 0 here and not -3.
        data.racks[0].values[8] = -3;
        data.racks[5].values[ParamRow::inputSelect] = 2;
        // A parameter has one row for each channel, so this is the filter of channel 7.
        data.racks[5].values[ParamRow::filter + 7] = 1;
        data.racks[2].values[ParamRow::comms] = 1;      // not a channel value: not stored
    }

    juce::String goldenText()   { return goldenStore().loadFileAsString(); }

    StoreFile::LoadResult load (const juce::String& text, RackData& data)
    {
        return StoreFile::load (StoreFile::read (text), data);
    }

    // Looks at all flags of a slot, those of its channels as well as the one of the unit, so false
    // means that a load left its values alone.
    bool anyDirty (const RackData& data, int slot)
    {
        for (const auto& flag : data.dirty[(size_t) slot])
            if (flag != 0)
                return true;

        return false;
    }

    /** A rack state in which slot `slot` holds the unit of record `record`, the others hold
        units that the store does not know, and slot 0 is selected. */
    void holdUnitOfRecord (RackData& data, int record, int slot)
    {
        // All slots first get addresses that no record has, then one slot is given the record's
        // address. For a record number that the store lacks, no slot matches at all.
        for (int r = 0; r < RackData::numRacks; ++r)
            data.racks[(size_t) r].macText = "0a:00:00:00:00:0" + juce::String (r);

        data.racks[(size_t) slot].macText = mac (record);
        // Values are taken only while a rack is selected, so a case about values needs some
        // selection; which one it is does not matter to them.
        data.selectedRack = 0;
    }
}

TEST (StoreFile, WritesTheGoldenStoreByteForByte)
{
    RackData data;
    setGoldenState (data);

    juce::MemoryBlock golden;
    goldenStore().loadFileAsData (golden);
    // An unreadable golden file would leave the block empty. This stops the test with that cause,
    // not with a difference in the bytes.
    ASSERT_GT (golden.getSize(), 0u);
    EXPECT_EQ (StoredText::toBytes (StoreFile::write (data)), golden);

    // The same comparison through the disk, which would show a write that changes line endings or
    // adds a byte order mark.
    const juce::TemporaryFile stored (".bin");
    ASSERT_TRUE (StoredText::replace (stored.getFile(), StoreFile::write (data)));
    juce::MemoryBlock onDisk;
    stored.getFile().loadFileAsData (onDisk);
    EXPECT_EQ (onDisk, golden);
}

TEST (StoreFile, ValuesOutsideTheirRangeAreWrittenAsZero)
{
    RackData data;
    // One above the limit, with the limit itself in the next row: the first has to become 0 and
    // the second has to stay.
    data.racks[1].values[ParamRow::lineGain] = 41;      // limit 40
    data.racks[1].values[ParamRow::lineGain + 1] = 40;
    data.racks[1].values[ParamRow::phantom] = 100;

    const auto dataLine = StoreFile::write (data).fromFirstOccurrenceOf (StoreFile::dataKey (1), false, false)
                                                 .upToFirstOccurrenceOf ("\n", false, false);
    ASSERT_EQ (dataLine.length(), 240);
    // A field takes three characters, two digits and a space, so row n starts at character 3 * n.
    // Six characters cover both gain rows.
    EXPECT_EQ (dataLine.substring (3 * ParamRow::lineGain, 3 * ParamRow::lineGain + 6), "00 40 ");
    // 100 would need three digits and shift every field after it.
    EXPECT_EQ (dataLine.substring (3 * ParamRow::phantom, 3 * ParamRow::phantom + 3), "00 ");
}

TEST (StoreFile, LoadingTheGoldenStoreGivesBackItsState)
{
    RackData written, loaded;
    setGoldenState (written);

    // With the same addresses in the same slots, each record goes back to where it came from.
    for (int r = 0; r < RackData::numRacks; ++r)
        loaded.racks[(size_t) r].macText = written.racks[(size_t) r].macText.get();

    loaded.selectedRack = 5;
    const auto result = load (goldenText(), loaded);

    EXPECT_TRUE (result.complete);
    EXPECT_EQ (loaded.racks[0].channelName[0].get(), "Kick In");
    EXPECT_EQ (loaded.racks[0].channelNotes[0].get(), "D112 (close)");
    EXPECT_EQ (loaded.racks[5].channelNotes[7].get(), "");
    EXPECT_EQ (loaded.racks[0].values[0], 7);
    EXPECT_EQ (loaded.racks[0].values[1], 50);
    EXPECT_EQ (loaded.racks[0].values[8], 0);
    EXPECT_EQ (loaded.racks[5].values[ParamRow::inputSelect], 2);
    EXPECT_EQ (loaded.racks[2].values[ParamRow::comms], 0) << "only channel values are in a store";
    // The result tells which names and notes of the selected slot were taken. The empty note of
    // channel 7 counts as taken too.
    EXPECT_TRUE (result.selectedNames[7] && result.selectedNotes[7]) << "slot 5 is selected";
    EXPECT_TRUE (anyDirty (loaded, 0));
    EXPECT_FALSE (anyDirty (loaded, 3)) << "record 3 has no unit: skipped";
    // Slot 3 was not touched and still has its default name.
    EXPECT_EQ (loaded.racks[3].channelName[0].get(), "Channel 1");
}

TEST (StoreFile, LoadRules)
{
    // Record 2 of the golden store ("Rack 2 ...") names its channels and sets row 10.
    auto golden = goldenText();
    // Labels count from 0 and default texts from 1, so "Label 1" holds "Channel 2".
    golden = golden.replace ("Rack 2 <#Label 1 Begin#> Channel 2<", "Rack 2 <#Label 1 Begin#> Snare<")
                   .replace ("Rack 2 <#Notes 1 Begin#> Notes/Comments<", "Rack 2 <#Notes 1 Begin#> top<");
    const auto dataOf2 = StoreFile::dataKey (2);
    // Overwrites the two digits of one row in a record's data line. Row 2, for example, starts six
    // characters after the key. The length of the text does not change, so calls can be nested in
    // any order.
    const auto setField = [] (const juce::String& text, const juce::String& key, int row, const juce::String& field)
    {
        const auto at = text.indexOf (key) + key.length() + 3 * row;
        return text.substring (0, at) + field + text.substring (at + 2);
    };
    // Row 1 of records 2 and 7 becomes 33. Record 7 is the last one, which lets a case see who
    // wrote last when several records go to the same slot.
    golden = setField (setField (golden, dataOf2, 1, "33"), StoreFile::dataKey (7), 1, "33");

    // "arrange" prepares the rack state before the text is loaded, "check" looks at the state and
    // the result afterwards.
    struct Case
    {
        const char* what;
        juce::String text;
        std::function<void (RackData&)> arrange;
        std::function<void (const RackData&, const StoreFile::LoadResult&)> check;
    };

    const Case cases[] =
    {
        { "a record goes to the slot that now holds its unit", golden,
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_TRUE (r.complete);
              EXPECT_EQ (d.racks[5].channelName[1].get(), "Snare");
              EXPECT_EQ (d.racks[5].channelNotes[1].get(), "top");
              EXPECT_EQ (d.racks[5].values[1], 33);
              EXPECT_EQ (d.dirty[5][1], 1);
              // Slot 2 holds a different unit now. It keeps its default name although the record
              // has its number.
              EXPECT_EQ (d.racks[2].channelName[1].get(), "Channel 2");
          } },

        { "unknown units give only their values, to the highest slot that never held a unit", golden,
          [] (RackData& d)
          {
              // No record matches a slot here, and slots 4 and 6 have no address. All the unknown
              // records then go to slot 6, the higher of the two, and each overwrites the values
              // of the one before.
              holdUnitOfRecord (d, 9, 0);
              d.racks[4].macText = "";
              d.racks[6].macText = "";
          },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_TRUE (r.complete);
              EXPECT_EQ (d.racks[6].channelName[1].get(), "Channel 2") << "names are not taken";
              EXPECT_EQ (d.racks[6].values[1], 33) << "the last record applied is record 7";
              EXPECT_TRUE (anyDirty (d, 6));
              EXPECT_FALSE (anyDirty (d, 4));
              EXPECT_EQ (d.racks[0].values[1], 0);
          } },

        { "with every slot holding a unit, unknown records go to the no-rack slot", golden,
          [] (RackData& d) { holdUnitOfRecord (d, 9, 0); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_TRUE (r.complete);
              for (int s = 0; s < RackData::numRacks; ++s)
                  EXPECT_FALSE (anyDirty (d, s)) << s;
              EXPECT_EQ (d.racks[RackData::noRack].values[1], 33);
          } },

        { "with no rack selected names and notes are taken, values are not", golden,
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); d.selectedRack = RackData::noRack; },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_TRUE (r.complete);
              EXPECT_EQ (d.racks[5].channelName[1].get(), "Snare");
              EXPECT_EQ (d.racks[5].values[1], 0);
              EXPECT_FALSE (anyDirty (d, 5));
          } },

        { "51 in a microphone gain row is refused, 50 and 00 are taken",
          setField (setField (setField (golden, dataOf2, 0, "51"), dataOf2, 2, "50"), dataOf2, 1, "00"),
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); d.racks[5].values[0] = 9; d.racks[5].values[1] = 9; },
          [] (const RackData& d, const StoreFile::LoadResult&)
          {
              // The 9 set before the load tells the two outcomes apart: a refused field leaves it
              // in place, while a valid 00 replaces it with 0.
              EXPECT_EQ (d.racks[5].values[0], 9);
              EXPECT_EQ (d.racks[5].values[2], 50);
              EXPECT_EQ (d.racks[5].values[1], 0);
          } },

        { "five records, then the load fails; the five stay applied",
          golden.upToFirstOccurrenceOf (StoreFile::macKey (5), false, false),
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); d.racks[1].macText = mac (4); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              // The text is cut just before record 5, so records 0 to 4 are whole. A failed load
              // is not undone: what they changed stays.
              EXPECT_FALSE (r.complete);
              EXPECT_EQ (d.racks[5].channelName[1].get(), "Snare");
              EXPECT_EQ (d.dirty[1][0], 1) << "record 4 went to slot 1";
          } },

        { "a short data line: the complete fields are taken, nothing after the line",
          golden.replace (golden.fromFirstOccurrenceOf (dataOf2, true, false).upToFirstOccurrenceOf ("\r\n", false, false),
                          dataOf2 + "01 02 0"),
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); d.racks[5].values[2] = 9; },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              // A short line is no failure. "01 02 0" gives the rows 0 and 1; the single digit
              // left over is dropped, and the next line is not read as a continuation.
              EXPECT_TRUE (r.complete);
              EXPECT_EQ (d.racks[5].values[0], 1);
              EXPECT_EQ (d.racks[5].values[1], 2);
              EXPECT_EQ (d.racks[5].values[2], 9) << "half a field";
              EXPECT_EQ (d.racks[5].values[3], 0);
          } },

        { "a short data line at the very end of the text",
          golden.upToLastOccurrenceOf (StoreFile::dataKey (7), true, false) + "05 1",
          [] (RackData& d) { holdUnitOfRecord (d, 7, 5); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_TRUE (r.complete);
              // "05 1" is one complete field and half of another, with neither a line end nor more
              // text after it.
              EXPECT_EQ (d.racks[5].values[0], 5);
              EXPECT_EQ (d.racks[5].values[1], 0);
          } },

        { "a record without its data key fails the load",
          golden.replace (dataOf2, "Rack 2 Dat "),
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_FALSE (r.complete);
              // The names of the record stand before the missing key and are intact, but they are
              // not applied either.
              EXPECT_EQ (d.racks[5].channelName[1].get(), "Channel 2");
          } },

        { "no header: nothing is read", golden.replace ("QDX store format 1.1", "QDX store format 1.0"),
          [] (RackData& d) { holdUnitOfRecord (d, 2, 5); },
          [] (const RackData& d, const StoreFile::LoadResult& r)
          {
              EXPECT_FALSE (r.complete);
              EXPECT_FALSE (anyDirty (d, 5));
          } },

        { "an empty text fails", {}, [] (RackData&) {},
          [] (const RackData&, const StoreFile::LoadResult& r) { EXPECT_FALSE (r.complete); } },
    };

    // Each case gets a fresh RackData, so nothing that was loaded by one is seen by the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RackData data;
        c.arrange (data);
        const auto result = load (c.text, data);
        c.check (data, result);
    }
}

TEST (StoreFile, TheLargestStoreThisProgramWritesLoadsWithinTheBound)
{
    RackData written, loaded;
    setGoldenState (written);
    const auto longest = juce::String::repeatedString ("a", LabelText::maxLength);

    // Fills every name and note to its limit. The values need no such care, since a field takes
    // three characters whatever it holds.
    for (auto& block : written.racks)
        for (size_t k = 0; k < (size_t) numChannels; ++k)
        {
            block.channelName[k] = longest;
            block.channelNotes[k] = longest;
        }

    const juce::TemporaryFile stored (".bin");
    ASSERT_TRUE (StoredText::replace (stored.getFile(), StoreFile::write (written)));
    EXPECT_LE (stored.getFile().getSize(), StoreFile::maxFileSize);

    for (int r = 0; r < RackData::numRacks; ++r)
        loaded.racks[(size_t) r].macText = written.racks[(size_t) r].macText.get();

    EXPECT_TRUE (StoreFile::load (StoreFile::read (stored.getFile()), loaded).complete);
    // The last note of the last record, so a file that was cut off on the way would show here.
    EXPECT_EQ (loaded.racks[7].channelNotes[7].get(), longest);
}

TEST (StoreFile, HostileStoresGiveNoTexts)
{
    // Record 2 is loaded into slot 5, whose channel 1 is named "before"; each case plants its
    // text into record 2's channel 1 name (or the whole file) and loads the file from disk.
    const auto golden = goldenText();
    const juce::String nameLine ("Rack 2 <#Label 1 Begin#> Channel 2<#Rack 2 Label 1 End#>");
    // Puts the text between the markers of the real label, so everything around it is still a
    // well-formed record.
    const auto withName = [&] (const juce::String& name)
    {
        return golden.replace (nameLine, StoreFile::labelBegin (2, 1) + name + StoreFile::labelEnd (2, 1));
    };
    // Slot 6 holds this address and no record has it. If the key planted in a name were taken for
    // a real one, record 3 would get this unit and change slot 6.
    const juce::String otherUnit ("02:bb:bb:bb:bb:bb");

    // A refused name does not fail the load: it is dropped, the slot keeps "before", and the rest
    // of the file is still applied. Only the oversized file is refused as a whole.
    const struct { const char* what; juce::String text; bool complete; juce::String name; } cases[] =
    {
        { "a store larger than any this program writes",
          golden + juce::String::repeatedString ("x", StoreFile::maxFileSize), false, "before" },
        { "a character that a name cannot hold",   withName (juce::String::fromUTF8 ("Fu\xc3\x9f")), true, "before" },
        { "a marker's character",                  withName ("Kick<#"), true, "before" },
        { "a name longer than any typed one",      withName (juce::String::repeatedString ("a", LabelText::maxLength + 1)), true, "before" },
        { "a name at the length bound",            withName (juce::String::repeatedString ("a", LabelText::maxLength)), true,
          juce::String::repeatedString ("a", LabelText::maxLength) },
        { "an end marker on a later line",         withName ("Snare\r\nnext line"), true, "before" },
        { "a MAC key inside a label",              withName ("Rack 3 Mac Address " + otherUnit), true, "before" },
        { "a data key inside a label",             withName ("Rack 2 Data 44 44 44 "), true, "before" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RackData data;
        holdUnitOfRecord (data, 2, 5);
        // Differs from the default name, so "left alone" and "reset to the default" cannot be
        // confused.
        data.racks[5].channelName[1] = "before";
        data.racks[6].macText = otherUnit;

        const juce::TemporaryFile stored (".bin");
        // A null line ending leaves the text as it is, so the file holds exactly what the case
        // describes.
        ASSERT_TRUE (stored.getFile().replaceWithText (c.text, false, false, nullptr));
        const auto result = StoreFile::load (StoreFile::read (stored.getFile()), data);

        EXPECT_EQ (result.complete, c.complete);
        EXPECT_EQ (data.racks[5].channelName[1].get(), c.name);
        // Record 2 stores 0 here. A 44 would mean that the data key planted inside the label had
        // been followed.
        EXPECT_EQ (data.racks[5].values[0], 0) << "record 2's own data line";
        EXPECT_FALSE (anyDirty (data, 6)) << "record 3 has no unit";
        EXPECT_EQ (data.racks[6].channelName[0].get(), "Channel 1");
    }
}

TEST (StoreFile, FieldsDecodeByTheirCharacterCodes)
{
    // A pair decodes as (first - '0') * 10 + (second - '0') kept to a signed byte; only what lands
    // in the row's range (0 to 50 for row 0) is taken, two digits or not.
    const struct { const char* field; bool taken; std::int32_t value; } cases[] =
    {
        { "0a", true, 49 }, { " 5", false, 0 }, { "-1", false, 0 }, { "\xc3\xa9" "5", false, 0 }, { "09", true, 9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        // The smallest text that still gives a record: an address line and a data line with one
        // field. The space at the end completes the field.
        const auto text = StoreFile::macKey (0) + mac (0) + "\r\n" + StoreFile::dataKey (0)
                        + juce::String::fromUTF8 (c.field) + " ";
        const auto record = StoreFile::read (text).records[0];
        EXPECT_EQ (record.values[0].has_value(), c.taken);

        // An optional without a value must not be dereferenced, so the number is compared only
        // where one is expected.
        if (c.taken)
        {
            EXPECT_EQ (*record.values[0], c.value);
        }
    }
}

TEST (StoredText, APipeOrADeviceIsRefusedWithoutBeingOpened)
{
    // A pipe would hold the message thread until something writes into it, a device may never
    // end: a store or a label cache of either kind is refused as a file above its bound is.
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto pipe = folder.getChildFile ("pipe.bin");
    // Nothing opens this pipe for writing, so opening it to read would block: the test would hang
    // here and not just fail.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto device = folder.getChildFile ("zero.bin");
    // The device is reached through a link, so the check has to look at what the link points to
    // and not at the link.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));

    for (const auto& file : { pipe, device })
    {
        SCOPED_TRACE (file.getFileName());
        // Neither reports a size above the bound, so comparing sizes would not be enough to refuse
        // them.
        EXPECT_FALSE (StoredText::read (file, StoreFile::maxFileSize).has_value());
        RackData data;
        EXPECT_FALSE (StoreFile::load (StoreFile::read (file), data).complete);
    }
}

TEST (StoredText, AFailedWriteLeavesTheOldFileInPlace)
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto store = folder.getChildFile ("old.bin");
    ASSERT_TRUE (store.replaceWithText ("old store"));

    {
        const UnwritableFolder locked (folder);

        if (! locked.isLocked())
            GTEST_SKIP() << "this process can write into any folder";

        // The new text must not touch the old file until it has been written in full, so a failure
        // on the way loses nothing.
        EXPECT_FALSE (StoredText::replace (store, juce::String ("new store")));
    }

    EXPECT_EQ (store.loadFileAsString(), "old store");
    // The one entry is old.bin itself.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";
    folder.deleteRecursively();
}

TEST (StoredText, AFolderOfThatNameIsNotReplaced)
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());

    // The folder is empty, so a plain delete could remove it to make room for the store. The call
    // has to fail and leave it there.
    EXPECT_FALSE (StoredText::replace (folder, juce::String ("store")));
    EXPECT_TRUE (folder.isDirectory());
    folder.deleteRecursively();
}
