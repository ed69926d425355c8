#pragma once

#include "FrameLog.h"
#include "SimUnit.h"

#include <boost/asio.hpp>

#include <deque>
#include <memory>

/**
    A unit's rack control service on TCP port 51001: accepts the program's control links, logs
    every frame received, and answers the messages as a unit does. Tests make it misbehave:
    refuse connections, close each one as soon as it is accepted, stay silent, drop its links, or send any frame or bytes they give.
*/
class ControlService
{
public:
    ControlService (boost::asio::io_context&, SimUnit&, FrameLog&);
    ~ControlService();

    void setRefusing (bool shouldRefuse);
    void setSilent (bool shouldBeSilent)     { silent = shouldBeSilent; }
    void setHangingUp (bool shouldHangUp)    { hangingUp = shouldHangUp; }

    /** Stops / resumes reading the links: what the program sends stays in the buffers. */
    void setStalled (bool shouldStall);

    /** Drops / hears again every packet that reaches the control port (Linux only). */
    void setVanished (bool shouldVanish);
    void dropConnections();

    /** Sends the bytes as they are on every open link. */
    void sendRaw (const Bytes& bytes);

private:
    class Session;
    friend class Session;

    SimUnit& unit;
    FrameLog& log;
    boost::asio::ip::tcp::acceptor acceptor;
    std::set<std::shared_ptr<Session>> sessions;
    bool silent = false;
    bool hangingUp = false;
    bool stalled = false;
    bool vanished = false;

    void listen();
    void acceptNext();
    void handlePayload (Session&, const Bytes& payload);
    void ended (const std::shared_ptr<Session>&);
};
