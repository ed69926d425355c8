#include "FuzzTarget.h"

#include "ui/RackSettings.h"

// The settings values as a hand-edited settings file may hold them: the input is the text of the
// framework's properties file, which is read as the program reads it (a text that the framework's
// XML reader must not see counts as no file). Whatever it holds, every stored lock reads as 0 or
// 1 and waits for the unit stored beside it, no slot takes a lock from the file alone, and the
// keys written back from that state read back the same.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::PropertySet settings;

    const auto text = juce::String::createStringFromData (data, (int) size);

    if (auto xml = RackSettings::isReadable (text) ? juce::parseXML (text) : nullptr)
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            settings.setValue (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

    RackData first;
    RackSettings::read (settings, first);

    juce::PropertySet written;
    RackSettings::write (first, written);
    RackData second;
    RackSettings::read (written, second);

    for (std::size_t slot = 0; slot < (std::size_t) RackData::numRacks; ++slot)
    {
        const auto lock = first.savedLock[slot].load();

        if (lock != 0 && lock != 1)
            std::abort();

        if (first.racks[slot].values[ParamRow::comms] != 0 || second.savedLock[slot] != 0)
            std::abort();    // a read lock waits for its unit: no slot takes it from the file alone

        if (second.savedMac[slot] != juce::String (RackSettings::notPresent))
            std::abort();    // no unit is assigned here, so every slot goes out as "not present"
    }

    return 0;
}
