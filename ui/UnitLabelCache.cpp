/*
 * Compares the shared rack texts with private copies on each tick and moves them to and from disk.
 * For each slot, tick first loads the file of a MAC it has not met before, then looks for texts
 * that differ from the copies and rewrites the file if it finds some. encode and decode are two
 * ends of one format, so a change to the line layout or the checksum belongs in both.
 */
#include "ui/UnitLabelCache.h"

#include "ui/ApplicationFolder.h"
#include "ui/LabelText.h"
#include "ui/StoredText.h"

namespace
{
    constexpr const char* checksumKey = "CS=";

    // The number after the key's first letter, if it can index the channel arrays: with eight
    // channels "N7" gives 7 and "L8" gives nothing. The letter itself is left to the caller.
    std::optional<int> channelOf (const juce::String& part)
    {
        const auto channel = part.substring (1).getIntValue();

        if (channel < 0 || channel >= numChannels)
            return std::nullopt;

        return channel;
    }
}

std::uint32_t UnitLabelCache::checksum (const void* data, std::size_t size)
{
    auto hash = checksumStart;
    const auto* bytes = static_cast<const std::int8_t*> (data);

    for (std::size_t i = 0; i < size; ++i)
    {
        // Sign extension matters here: byte 0xE9 becomes 0xFFFFFFE9 and flips the upper 24 bits
        // too, so plain unsigned bytes would give another hash for non-ASCII text.
        hash ^= (std::uint32_t) (std::int32_t) bytes[i];
        hash *= checksumPrime;
    }

    return hash;
}

juce::MemoryBlock UnitLabelCache::encode (const std::array<juce::String, numChannels>& names,
                                          const std::array<juce::String, numChannels>& notes)
{
    juce::String body;

    for (size_t k = 0; k < (size_t) numChannels; ++k)
        body << "L" << (int) k << "=" << names[k] << "\n" << "N" << (int) k << "=" << notes[k] << "\n";

    const auto bodyBytes = StoredText::toBytes (body);
    // Hashed after the line feeds became CR LF, because decode hashes the text with its carriage
    // returns still in place.
    const auto hash = checksum (bodyBytes.getData(), bodyBytes.getSize());

    auto bytes = StoredText::toBytes (checksumKey + juce::String::toHexString ((juce::int64) hash) + "\n");
    bytes.append (bodyBytes.getData(), bodyBytes.getSize());
    return bytes;
}

std::optional<UnitLabelCache::Labels> UnitLabelCache::decode (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);

    // fromLines also splits at a lone carriage return, so two lines do not prove that there is a
    // line feed, which marks where the hashed body starts. A missing file arrives as empty text
    // and stops here.
    if (lines.size() < 2 || ! lines[0].startsWith (checksumKey) || ! text.containsChar ('\n'))
        return std::nullopt;

    const auto bodyText = text.fromFirstOccurrenceOf ("\n", false, false);
    const auto body = bodyText.toUTF8();   // points into bodyText, which must outlive it
    const auto stored = (std::uint32_t) lines[0].substring (3).getHexValue32();

    // sizeInBytes counts the terminating null, which encode never hashed.
    if (stored != checksum (body.getAddress(), body.sizeInBytes() - 1))
        return std::nullopt;

    Labels labels;

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto& line = lines.getReference (i);
        // Only the first equals sign separates, so "L0=a=b" gives the value "a=b". If a key occurs
        // twice, the later accepted line wins.
        const auto equals = line.indexOfChar ('=');

        if (equals < 0)
            continue;

        const auto key = line.substring (0, equals);
        const auto value = line.substring (equals + 1);
        const auto channel = channelOf (key);

        if (! channel.has_value() || ! LabelText::isAccepted (value))
            continue;

        if (key.startsWithChar ('L'))
            labels.names[(size_t) *channel] = value;
        else if (key.startsWithChar ('N'))
            labels.notes[(size_t) *channel] = value;
    }

    return labels;
}

std::optional<UnitLabelCache::Labels> UnitLabelCache::read (const juce::File& file)
{
    const auto text = StoredText::read (file, maxFileSize);

    if (! text.has_value())
        return std::nullopt;

    return decode (*text);
}

juce::File UnitLabelCache::fileFor (const juce::String& macText)
{
    // Runs for reads as well as writes, so the folder exists before either touches the file.
    ApplicationFolder::create();
    return ApplicationFolder::current().getChildFile (juce::String (ApplicationFolder::applicationName)
                                                      + "_" + macText.replaceCharacter (':', '_') + ".last");
}

//==============================================================================
bool UnitLabelCache::tick (RackData& data)
{
    auto selectedGotTexts = false;

    for (int slot = 0; slot < RackData::numRacks; ++slot)
    {
        // readOnce stands left of the && so that it runs for every slot, not just the selected
        // one. It also precedes noteChanges, so that the copies take in the loaded texts within
        // the same tick.
        if (readOnce (data, slot) && slot == data.selectedRack)
            selectedGotTexts = true;

        if (noteChanges (data, slot))
            write (data, slot);
    }

    // Set after the loop, so the first tick only fills the copies for all slots; otherwise texts
    // present at the start would count as changes from empty strings.
    labelCacheArmed = true;
    return selectedGotTexts;
}

bool UnitLabelCache::readOnce (RackData& data, int slot)
{
    auto& block = data.racks[(size_t) slot];
    const auto mac = block.macText.get();

    if (mac.isEmpty() || loadedUnitCaches.count (mac) != 0)
        return false;

    // Remembered before the file is read, so a missing or bad file is not tried again every
    // second.
    loadedUnitCaches.insert (mac);
    const auto labels = read (fileFor (mac));

    if (! labels.has_value())
        return false;

    for (size_t k = 0; k < (size_t) numChannels; ++k)
    {
        if (labels->names[k].has_value())  block.channelName[k] = *labels->names[k];
        if (labels->notes[k].has_value())  block.channelNotes[k] = *labels->notes[k];
    }

    return true;
}

bool UnitLabelCache::noteChanges (RackData& data, int slot)
{
    const auto& block = data.racks[(size_t) slot];
    auto changed = false;

    for (size_t k = 0; k < (size_t) numChannels; ++k)
    {
        // One flat array serves all slots: with eight channels, slot 2, channel 3 is entry 19. The
        // copies are updated even while writing is not yet armed.
        const auto index = (size_t) slot * (size_t) numChannels + k;
        auto name = block.channelName[k].get();
        auto note = block.channelNotes[k].get();

        changed = changed || name != lastChannelNames[index] || note != lastChannelNotes[index];
        lastChannelNames[index] = std::move (name);
        lastChannelNotes[index] = std::move (note);
    }

    return changed && labelCacheArmed;
}

void UnitLabelCache::write (RackData& data, int slot)
{
    const auto& block = data.racks[(size_t) slot];
    const auto mac = block.macText.get();

    if (mac.isEmpty())
        return;

    std::array<juce::String, numChannels> names, notes;

    for (size_t k = 0; k < (size_t) numChannels; ++k)
    {
        names[k] = block.channelName[k].get();
        notes[k] = block.channelNotes[k].get();
    }

    StoredText::replace (fileFor (mac), encode (names, notes));
}
