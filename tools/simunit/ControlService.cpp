#include "ControlService.h"

namespace asio = boost::asio;
using asio::ip::tcp;

//==============================================================================
/** One accepted control link: reads frames one after another and queues the answers. */
class ControlService::Session : public std::enable_shared_from_this<Session>
{
public:
    Session (ControlService& s, tcp::socket sock)
        : id (s.log.newConnection()), service (s), socket (std::move (sock)) {}

    const int id;

    void start()    { readHeader(); }

    void send (Bytes bytes)
    {
        pending.push_back (std::move (bytes));

        if (pending.size() == 1)
            writeNext();
    }

    void close()
    {
        if (! socket.is_open())
            return;

        boost::system::error_code ignored;
        socket.shutdown (tcp::socket::shutdown_both, ignored);
        socket.close (ignored);
        service.ended (shared_from_this());
    }

private:
    ControlService& service;
    tcp::socket socket;
    std::array<std::uint8_t, UnitWire::headerSize> header {};
    Bytes payload;
    std::deque<Bytes> pending;

    void readHeader()
    {
        asio::async_read (socket, asio::buffer (header),
                          [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                          {
                              if (error)
                                  return self->close();

                              self->checkHeader();
                          });
    }

    void checkHeader()
    {
        const auto length = UnitWire::headerLength (header.data());

        if (UnitWire::headerMagic (header.data()) != UnitWire::magic || length > UnitWire::maxPayload)
        {
            service.log.frame (service.unit.profile.ip, id, Bytes (header.begin(), header.end()));
            return close();
        }

        payload.assign (length, 0);
        asio::async_read (socket, asio::buffer (payload),
                          [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                          {
                              if (error)
                                  return self->close();

                              self->frameReceived();
                          });
    }

    void frameReceived()
    {
        Bytes frame (header.begin(), header.end());
        frame.insert (frame.end(), payload.begin(), payload.end());
        service.log.frame (service.unit.profile.ip, id, frame);
        service.handlePayload (*this, payload);
        readHeader();
    }

    void writeNext()
    {
        asio::async_write (socket, asio::buffer (pending.front()),
                           [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                           {
                               if (error)
                                   return self->close();

                               self->pending.pop_front();

                               if (! self->pending.empty())
                                   self->writeNext();
                           });
    }
};

//==============================================================================
ControlService::ControlService (asio::io_context& context, SimUnit& simUnit, FrameLog& frameLog)
    : unit (simUnit), log (frameLog), acceptor (context)
{
    listen();
}

ControlService::~ControlService()
{
    dropConnections();
}

void ControlService::listen()
{
    const tcp::endpoint endpoint (asio::ip::make_address (unit.profile.ip), UnitWire::controlPort);
    acceptor.open (endpoint.protocol());
    acceptor.set_option (tcp::acceptor::reuse_address (true));
    acceptor.bind (endpoint);
    acceptor.listen();
    acceptNext();
}

void ControlService::acceptNext()
{
    acceptor.async_accept ([this] (boost::system::error_code error, tcp::socket socket)
                           {
                               if (error)
                                   return;

                               auto session = std::make_shared<Session> (*this, std::move (socket));
                               sessions.insert (session);
                               log.event (unit.profile.ip, session->id, "open");
                               if (hangingUp)
                                   session->close();
                               else
                                   session->start();

                               acceptNext();
                           });
}

void ControlService::setRefusing (bool shouldRefuse)
{
    if (shouldRefuse == ! acceptor.is_open())
        return;

    if (shouldRefuse)
        acceptor.close();
    else
        listen();
}

void ControlService::dropConnections()
{
    auto all = sessions;

    for (auto& session : all)
        session->close();
}

void ControlService::sendRaw (const Bytes& bytes)
{
    for (auto& session : sessions)
        session->send (bytes);
}

void ControlService::ended (const std::shared_ptr<Session>& session)
{
    if (sessions.erase (session) > 0)
        log.event (unit.profile.ip, session->id, "close");
}

void ControlService::handlePayload (Session& session, const Bytes& payload)
{
    if (payload.size() != UnitWire::messageSize || silent)
        return;

    std::vector<Bytes> answers;

    switch (payload[UnitWire::codeOffset])
    {
        case UnitWire::msgItemValues:   answers.push_back (unit.receiveItemValues (payload)); break;
        case UnitWire::msgPoll:         answers = unit.answerPoll(); break;
        case UnitWire::msgUnitCommand:  unit.receiveCommand (payload[UnitWire::commandOffset]); break;
        default: break;
    }

    for (auto& answer : answers)
        if (! answer.empty())
            session.send (UnitWire::frame (answer));
}
