#include "FuzzTarget.h"

#include "ui/LabelText.h"
#include "ui/UnitLabelCache.h"

// A label cache file as the cache reads it: the input is the file's bytes. A text is taken
// only with a checksum line that matches what follows it, every name and note taken is one that
// a file may give a channel, and the labels of a file written from the texts taken read back as
// the same texts.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData (data, (int) size);
    const auto labels = UnitLabelCache::decode (text);

    if (! labels.has_value())
        return 0;

    if (! text.startsWith ("CS="))
        std::abort();

    std::array<juce::String, numChannels> names, notes;

    for (std::size_t k = 0; k < (std::size_t) numChannels; ++k)
    {
        names[k] = labels->names[k].value_or ("");
        notes[k] = labels->notes[k].value_or ("");

        if (! LabelText::isAccepted (names[k]) || ! LabelText::isAccepted (notes[k]))
            std::abort();
    }

    const auto bytes = UnitLabelCache::encode (names, notes);
    const auto again = UnitLabelCache::decode (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));

    if (! again.has_value())
        std::abort();

    for (std::size_t k = 0; k < (std::size_t) numChannels; ++k)
        if (again->names[k] != names[k] || again->notes[k] != notes[k])
            std::abort();

    return 0;
}
