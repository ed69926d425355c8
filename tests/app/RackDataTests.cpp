/*
 * Checks the starting state of RackData, then its text fields used as strings, then its use from
 * several threads at once. In the last test three threads write while the test's own thread takes
 * the rack thread's part, and writerDone stops the two writers that have no fixed number of
 * rounds.
 */
#include "app/RackData.h"

#include <gtest/gtest.h>

#include <thread>

TEST (RackData, StartsWithItsDefaults)
{
    RackData data;

    EXPECT_EQ (data.selectedRack, RackData::noRack);
    EXPECT_EQ (data.refreshViews, 1);
    EXPECT_EQ (data.unitCommand, 0);
    EXPECT_EQ (data.controlledCount, 0);

    for (int slot = 0; slot < RackData::numSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        // Slot 0 is a real index, so "no partner" has to be -1.
        EXPECT_EQ (data.unitOfRack[(size_t) slot], -1);
        EXPECT_EQ (data.rackOfUnit[(size_t) slot], -1);
        EXPECT_EQ (data.rackOrder[(size_t) slot], -1);

        const auto& block = data.racks[(size_t) slot];
        EXPECT_TRUE (block.unitName.isEmpty());
        EXPECT_TRUE (block.ipText.isEmpty());
        EXPECT_TRUE (block.macText.isEmpty());

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto name = block.channelName[(size_t) channel].get();
            const auto notes = block.channelNotes[(size_t) channel].get();
            // Names count from 1, so channel 0 reads "Channel 1"; the noRack slot keeps both texts
            // empty.
            EXPECT_EQ (name, slot == RackData::noRack ? juce::String() : "Channel " + juce::String (channel + 1));
            EXPECT_EQ (notes, slot == RackData::noRack ? juce::String() : juce::String ("Notes/Comments"));
        }

        for (const auto& value : block.values)
            EXPECT_EQ (value, 0);

        for (const auto& flag : data.dirty[(size_t) slot])
            EXPECT_EQ (flag, 0);

        for (const auto& lamp : data.indicators[(size_t) slot])
            EXPECT_EQ (lamp, 0);

        EXPECT_EQ (data.addressChanged[(size_t) slot], 0);
        EXPECT_EQ (data.pollPending[(size_t) slot], 0);
        EXPECT_EQ (data.linkStarted[(size_t) slot], 0);
        EXPECT_EQ (data.unitResend[(size_t) slot], 0);
    }

    for (int slot = 0; slot < RackData::numRacks; ++slot)
        EXPECT_TRUE (data.savedMac[(size_t) slot].isEmpty());

    for (const auto& flag : data.clickSwallow)
        EXPECT_EQ (flag, 0);
}

TEST (RackData, TextsReadLikePlainStrings)
{
    RackData data;
    auto& block = data.racks[2];

    block.ipText = "10.0.0.7";
    block.unitName = juce::String ("Stage left");

    EXPECT_EQ (block.ipText, juce::String ("10.0.0.7"));
    EXPECT_EQ (juce::String (block.unitName), "Stage left");
    // macText was never assigned, so this fails if the two texts share storage or everything
    // compares equal.
    EXPECT_NE (block.macText, juce::String ("10.0.0.7"));
}

// One thread plays the panels (values first, then the flag), one the rack thread (flag cleared
// first, then the values read), one the link reader (reports stored, flag cleared) and one the
// network-control panel replacing the address text. A value read after a raised flag is seen
// must be at least as new as the one written before that flag was raised.
TEST (RackDataConcurrency, FlagsPublishTheirValuesAndTextsStayWhole)
{
    RackData data;
    auto& block = data.racks[3];
    constexpr int rounds = 20000;
    // Lengths of 15 and 8 characters make a mixture of the two match neither.
    const juce::String addresses[] = { "192.168.100.101", "10.1.2.3" };
    std::atomic<bool> writerDone { false };

    std::thread panel ([&]
    {
        for (int i = 1; i <= rounds; ++i)
        {
            // With the flag raised first, the last round could be consumed while the value is
            // still 19999, and no flag would be left to announce 20000.
            block.values[ParamRow::micGain + 5] = i;
            data.dirty[3][5] = 1;
        }

        writerDone = true;
    });

    std::thread addressWriter ([&]
    {
        for (int i = 0; ! writerDone; ++i)
            block.ipText = addresses[i % 2];
    });

    std::thread linkReader ([&]
    {
        for (int i = 0; ! writerDone; ++i)
        {
            data.indicators[3][(std::size_t) (i % 8)] = (std::uint8_t) (i % 3);
            // Clearing a neighbouring flag must not wipe out a raise of flag 5.
            data.dirty[3][7] = 0;
        }
    });

    int lastSeen = 0;
    bool textsWhole = true;

    // writerDone has to be read first: once it is true, the last raise has already happened, so a
    // zero flag really means nothing is left.
    while (! writerDone || data.dirty[3][5] != 0)
    {
        if (data.dirty[3][5].exchange (0) != 0)
        {
            const int value = block.values[ParamRow::micGain + 5];
            // Equal values are allowed, since a raise after the exchange can announce a value
            // already read. A fatal assertion would return with threads still joinable and end the
            // program.
            EXPECT_GE (value, lastSeen);
            lastSeen = value;
        }

        const auto address = block.ipText.get();
        textsWhole = textsWhole && (address.isEmpty() || address == addresses[0] || address == addresses[1]);
    }

    panel.join();
    addressWriter.join();
    linkReader.join();

    EXPECT_TRUE (textsWhole);
    EXPECT_EQ (lastSeen, rounds);
}
