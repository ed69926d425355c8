#pragma once

#include "app/RackData.h"
#include "comms/FramedSocketLink.h"

//==============================================================================
/**
    The control link of one rack slot to its unit's rack control service (TCP port 51001).
    It sends the hello block as the first frame of every connection and stores the unit's
    reports into the slot's part of RackData as they arrive, on the link's reader thread.
    The slot's rack control thread owns it and makes every other call on it.
*/
class CQRVConnection : public FramedSocketLink
{
public:
    static constexpr int controlPort = 51001;

    /** The largest payload length a header may declare. Every payload on this link is under
        100 bytes; a larger declared length means a faulty unit, and the link is dropped (and
        then reopened by the rack control thread) without reserving or waiting for the data. */
    static constexpr std::size_t maxPayloadSize = 4096;

    CQRVConnection (RackData* rackData, int rackIndex);
    ~CQRVConnection() override;

    //==============================================================================
    void connectionMade() override;
    void connectionLost() override;
    void messageReceived (const juce::MemoryBlock& payload) override;

private:
    const juce::MemoryBlock helloBlock;
    std::array<std::uint8_t, 100> receiveBuffer {};
    RackData* const rackData;
    const int rackIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CQRVConnection)
};
