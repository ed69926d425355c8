#pragma once

#include "comms/RackLinkHolder.h"

//==============================================================================
/**
    The worker that keeps one rack slot's unit in step with RackData. It opens, watches and
    reopens the slot's control link to the address in the slot's block, sends the link-start
    message on every new connection, and then at most one message per pass, chosen from the
    flags the panels raise. The unit's reports come in on the link's own reader thread.
*/
class RackComms : public juce::Thread
{
public:
    static constexpr int startDelaySleeps = 300;
    static constexpr int startDelaySleepMs = 10;
    static constexpr int passPauseMs = 60;
    static constexpr int reconnectPauseMs = 2000;
    static constexpr int connectTimeoutMs = 2000;
    static constexpr int stopTimeoutMs = 10000;

    /** Starts the thread; it waits 3 s before its first pass. */
    RackComms (RackData* rackData, int rackIndex);

    /** Stops the thread (waiting up to 10 s), then closes and deletes the link. */
    ~RackComms() override;

    void run() override;

private:
    /** What the loop keeps from one pass to the next. */
    struct LoopState
    {
        juce::String lastAddress { "0,0,0,0" };
        int sleepMs = passPauseMs;
        bool linkStartPending = false;
    };

    std::unique_ptr<RackLinkHolder> holder;
    RackData* rackData;
    int rackIndex;

    bool waitOutStartDelay();
    void runPass (LoopState&);
    void connect (LoopState&);
    void clearLinkState (bool clearLinkLamp);
    void sendIfUp (const juce::MemoryBlock& message);
    void sendOneMessage();
    RackBlock& block() const     { return rackData->racks[(std::size_t) rackIndex]; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackComms)
};
