#pragma once

#include "DiscoveryWire.h"
#include "FrameLog.h"
#include "UnitProfile.h"

#include <boost/asio.hpp>

#include <memory>
#include <set>

/**
    A unit's discovery service on TCP port 51000: answers a query and a rename with the unit's
    123-byte record (a rename first takes the new name), and logs every connection, request,
    identify and reply. Tests make it misbehave: accept and stay silent, answer with only the
    first 10 bytes of the record and close, or report another device type.
*/
class DiscoveryService
{
public:
    enum class Mode { normal, silent, shortReply };

    DiscoveryService (boost::asio::io_context&, const UnitProfile&, FrameLog&);
    ~DiscoveryService();

    void setMode (Mode newMode)             { mode = newMode; }
    void setDeviceType (int newType)        { deviceType = newType; }

    static Mode parseMode (const std::string& word);

private:
    class Session;
    friend class Session;

    const UnitProfile& profile;
    FrameLog& log;
    boost::asio::ip::tcp::acceptor acceptor;
    std::set<std::shared_ptr<Session>> sessions;
    Mode mode = Mode::normal;
    std::string name;
    int deviceType;

    void acceptNext();

    /** The answer to one whole request; empty when none is due. */
    Bytes answer (const Bytes& request, int connection);
    Bytes record() const;
    void ended (const std::shared_ptr<Session>&, const Bytes& leftOver);
};
