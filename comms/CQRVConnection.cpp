/*
 * Ties the framed link to one rack slot: each new connection first sends the hello block, and
 * payloads that arrive are copied and applied to that slot's RackData.
 */
#include "comms/CQRVConnection.h"

#include "comms/RackLinkLayout.h"
#include "comms/RackMessage.h"
#include "comms/RackReport.h"

CQRVConnection::CQRVConnection (RackData* data, int index)
    : FramedSocketLink (RackLinkLayout::magic, maxPayloadSize),
      helloBlock (RackMessage::helloBlock()),
      rackData (data),
      rackIndex (index)
{
}

CQRVConnection::~CQRVConnection()
{
    // The reader thread must end here, while receiveBuffer still exists and messageReceived still
    // resolves to this class.
    disconnect (-1, Notify::no);
}

void CQRVConnection::connectionMade()
{
    sendMessage (helloBlock);
}

void CQRVConnection::connectionLost()
{
}

void CQRVConnection::messageReceived (const juce::MemoryBlock& payload)
{
    const auto size = payload.getSize();

    if (size > RackLinkLayout::largestAcceptedReport)
        return;

    payload.copyTo (receiveBuffer.data(), 0, size);
    RackReport::apply (receiveBuffer.data(), size, *rackData, rackIndex);
}
