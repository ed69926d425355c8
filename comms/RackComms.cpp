#include "comms/RackComms.h"

#include "comms/RackMessage.h"

RackComms::RackComms (RackData* data, int index)
    : juce::Thread ("New Rack Control"),
      holder (std::make_unique<RackLinkHolder>()),
      rackData (data),
      rackIndex (index)
{
    holder->rackData = data;
    holder->rackIndex = index;
    startThread();
}

RackComms::~RackComms()
{
    stopThread (stopTimeoutMs);

    if (holder->connection != nullptr)
    {
        holder->connection->disconnect (-1, FramedSocketLink::Notify::yes);
        holder->connection.reset();
    }

    holder.reset();
}

//==============================================================================
bool RackComms::waitOutStartDelay()
{
    for (int i = 0; i < startDelaySleeps; ++i)
    {
        sleep (startDelaySleepMs);

        if (threadShouldExit())
            return false;
    }

    return true;
}

void RackComms::run()
{
    if (! waitOutStartDelay())
        return;

    LoopState state;
    holder->connection = std::make_unique<CQRVConnection> (holder->rackData, holder->rackIndex);

    while (! threadShouldExit())
    {
        try
        {
            runPass (state);
        }
        catch (...)
        {
            // The pass ends here; the loop state stays as it was and the next pass tries again.
        }

        wait (state.sleepMs);
    }
}

void RackComms::runPass (LoopState& state)
{
    auto& link = *holder->connection;
    const auto r = (std::size_t) rackIndex;

    if (rackData->unitOfRack[r] == -1)
    {
        // Also when the link dropped before this pass saw it: the lamps must not stay lit,
        // nor the socket of a link whose reader ended stay open, for a slot without a unit.
        link.disconnect (-1, FramedSocketLink::Notify::yes);
        clearLinkState (true);
        return;
    }

    const auto address = block().ipText.get();

    if (address.isEmpty())
        return;

    if (rackData->addressChanged[r] != 0 || address != state.lastAddress)
    {
        rackData->addressChanged[r] = 0;
        state.lastAddress = address;
        clearLinkState (false);
        connect (state);
        return;
    }

    if (! link.isConnected())
    {
        clearLinkState (true);
        connect (state);
        state.sleepMs = reconnectPauseMs;
        return;
    }

    if (state.linkStartPending)
    {
        const auto message = RackMessage::linkStart();
        state.sleepMs = passPauseMs;

        if (! link.isConnected())
            return;

        link.sendMessage (message);
        block().values[ParamRow::adat] = 1;
        rackData->linkStarted[r] = 1;
        state.linkStartPending = false;
    }

    sendOneMessage();
}

void RackComms::connect (LoopState& state)
{
    auto& link = *holder->connection;
    link.disconnect (-1, FramedSocketLink::Notify::yes);
    link.connectToSocket (state.lastAddress, CQRVConnection::controlPort, connectTimeoutMs);
    state.linkStartPending = true;
}

void RackComms::clearLinkState (bool clearLinkLamp)
{
    for (auto& indicator : rackData->indicators[(std::size_t) rackIndex])
        indicator = 0;

    if (clearLinkLamp)
        block().values[ParamRow::adat] = 0;
}

void RackComms::sendIfUp (const juce::MemoryBlock& message)
{
    auto& link = *holder->connection;

    if (link.isConnected())
        link.sendMessage (message);
}

void RackComms::sendOneMessage()
{
    const auto r = (std::size_t) rackIndex;
    auto& dirty = rackData->dirty[r];

    if (rackData->unitResend[r].exchange (0) != 0)
        dirty[unitItem] = 1;

    if (rackData->selectedRack == rackIndex && rackData->unitCommand != 0)
    {
        if (const auto command = rackData->unitCommand.exchange (0); command != 0)
        {
            sendIfUp (RackMessage::unitCommand (command));
            return;
        }
    }

    if (rackData->pollPending[r].exchange (0) != 0)
    {
        sendIfUp (RackMessage::poll());
        return;
    }

    if (! holder->connection->isConnected())
        return;

    for (int item = 0; item < RackData::numItems; ++item)
    {
        if (dirty[(std::size_t) item].exchange (0) != 0)
        {
            sendIfUp (RackMessage::itemValues (block(), item));
            return;
        }
    }
}
