#include "comms/RackMessage.h"

#include "comms/RackLinkLayout.h"

#include <cstring>

using namespace RackLinkLayout;

namespace
{
    std::uint8_t lowByte (std::int32_t value)    { return (std::uint8_t) (value & 0xff); }

    std::uint8_t* bytesOf (juce::MemoryBlock& block)
    {
        return static_cast<std::uint8_t*> (block.getData());
    }
}

juce::MemoryBlock RackMessage::helloBlock()
{
    juce::MemoryBlock block (helloSize, true);
    std::uint64_t bits = 0;
    std::memcpy (&bits, &helloVersion, sizeof (bits));

    for (std::size_t i = 0; i < sizeof (bits); ++i)
        bytesOf (block)[helloVersionOffset + i] = (std::uint8_t) (bits >> (8 * i));

    return block;
}

juce::MemoryBlock RackMessage::withCode (Code code)
{
    juce::MemoryBlock block (messageSize, true);
    bytesOf (block)[codeOffset] = code;
    return block;
}

juce::MemoryBlock RackMessage::itemValues (const RackBlock& rack, int item)
{
    auto block = withCode (msgItemValues);
    auto* bytes = bytesOf (block);
    const auto& v = rack.values;
    bytes[itemOffset] = (std::uint8_t) item;

    if (item == unitItem)
    {
        const auto routing = v[ParamRow::hpLevel].load();
        bytes[unitLockOffset] = lowByte (v[ParamRow::comms]);
        bytes[unitMonoOffset] = lowByte (v[ParamRow::mono]);
        bytes[unitHpSourceOffset] = lowByte (v[ParamRow::hpSource]);
        bytes[unitRoutingLowOffset] = lowByte (routing);
        bytes[unitRoutingHighOffset] = lowByte (routing >> 8);
        return block;
    }

    for (std::size_t i = 0; i < std::size (channelRows); ++i)
        bytes[channelFirstOffset + i] = lowByte (v[(std::size_t) (channelRows[i] + item)]);

    bytes[diGainOffset] = lowByte (v[(std::size_t) (ParamRow::diGain + item)] + diGainSendOffset);
    return block;
}

juce::MemoryBlock RackMessage::linkStart()                          { return withCode (msgLinkStart); }
juce::MemoryBlock RackMessage::poll()                               { return withCode (msgPoll); }

juce::MemoryBlock RackMessage::unitCommand (std::uint8_t command)
{
    auto block = withCode (msgUnitCommand);
    bytesOf (block)[commandOffset] = command;
    return block;
}
