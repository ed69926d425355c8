#include "FuzzTarget.h"

#include "ui/RackSettings.h"

// The settings values as a hand-edited settings file may hold them: the input is the XML of the
// framework's properties file. Whatever it holds, every rack slot starts with a lock state of
// 0 or 1, and the keys written back from that state read back the same.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::PropertySet settings;

    if (auto xml = juce::parseXML (juce::String::createStringFromData (data, (int) size)))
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
        const auto lock = first.racks[slot].values[ParamRow::comms].load();

        if ((lock != 0 && lock != 1) || second.racks[slot].values[ParamRow::comms] != lock)
            std::abort();

        if (second.savedMac[slot] != juce::String (RackSettings::notPresent))
            std::abort();    // no unit is assigned here, so every slot goes out as "not present"
    }

    return 0;
}
