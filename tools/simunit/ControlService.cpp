/*
 * Listens on the unit's control port and runs a read loop for each accepted link: header, check,
 * payload, log, answer, next header. Sessions keep themselves alive through the shared pointers in
 * their pending handlers, while the service's set lists the open ones and lets its switches reach
 * them. A session leaves that set through ended(), which also logs the close. The switches for
 * refusing, silence, hanging up, stalling and vanishing are separate flags or socket states, so
 * they can be combined, and listen() applies vanishing again when a refused port reopens.
 */
#include "ControlService.h"

#include <functional>
#include <stdexcept>
#include <utility>

#ifdef __linux__
 #include <linux/filter.h>
#endif

namespace asio = boost::asio;
using asio::ip::tcp;

namespace
{
    /** Makes the socket drop every packet that reaches it, before the system's TCP sees it, or
        hear again: nothing is answered, acknowledged or closed meanwhile, as with a pulled
        cable. A listening socket drops the connection requests. */
    void setDeaf (int socket, bool deaf)
    {
       #ifdef SO_ATTACH_FILTER
        if (! deaf)
        {
            // The result is not checked: Linux reports an error when no filter is attached, and
            // that is the usual case for a freshly accepted socket.
            int unused = 0;
            ::setsockopt (socket, SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof (unused));
            return;
        }

        // A one-instruction filter that returns 0, the number of bytes to keep of each packet, so
        // the whole packet is discarded.
        sock_filter dropAll[] = { { BPF_RET | BPF_K, 0, 0, 0 } };
        const sock_fprog program { 1, dropAll };

        if (::setsockopt (socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof (program)) != 0)
            throw std::runtime_error ("cannot attach a socket filter");
       #else
        (void) socket;
        (void) deaf;
        throw std::runtime_error ("vanishing needs socket filters, which this system lacks");
       #endif
    }
}

//==============================================================================
/** One accepted control link: reads frames one after another and queues the answers. */
class ControlService::Session : public std::enable_shared_from_this<Session>
{
public:
    Session (ControlService& s, tcp::socket sock)
        : id (s.log.newConnection()), service (s), socket (std::move (sock)) {}

    const int id;

    void start()    { readHeader(); }

    /** Goes on with what arrived during a stall. */
    void resume()
    {
        // The step is taken out of the member before it runs, so a second resume() finds nothing
        // and cannot run it twice.
        if (auto step = std::exchange (parked, nullptr))
            step();
    }

    void setDeaf (bool deaf)
    {
        if (socket.is_open())
            ::setDeaf (socket.native_handle(), deaf);
    }

    void send (Bytes bytes)
    {
        // The front element is the one being written and must stay in place until its write ends;
        // adding to the back of a deque does not move it. A size of 1 after adding means no write
        // is under way. With two answers in a row, the first starts a write and the second waits
        // for writeNext() to reach it.
        pending.push_back (std::move (bytes));

        if (pending.size() == 1)
            writeNext();
    }

    void close()
    {
        // Closing the socket cancels its pending reads and writes, whose handlers call close()
        // again with an error. They stop here, without touching the service, which may be gone by
        // then.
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
    // Holds at most one step, because the next read starts only from the step itself.
    std::function<void()> parked;

    /** Takes the next step with what has been read, or holds it while the unit is stalled: then
        nothing more is read, and what the program sends stays in the system's buffers. */
    void whenReading (std::function<void()> step)
    {
        // A read already under way when the stall begins still completes; it is the work on its
        // result that waits here.
        if (service.stalled)
            parked = std::move (step);
        else
            step();
    }

    void readHeader()
    {
        asio::async_read (socket, asio::buffer (header),
                          [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                          {
                              if (error)
                                  return self->close();

                              self->whenReading ([self] { self->checkHeader(); });
                          });
    }

    void checkHeader()
    {
        const auto length = UnitWire::headerLength (header.data());

        // The length is checked before the payload is allocated, so a header cannot ask for more
        // than maxPayload bytes. After a bad header there is no telling where the next frame
        // starts, so the header alone is logged and the link is closed.
        if (UnitWire::headerMagic (header.data()) != UnitWire::magic || length > UnitWire::maxPayload)
        {
            service.log.frame (service.unit.profile.ip, id, Bytes (header.begin(), header.end()));
            return close();
        }

        // A length of 0 takes the same path: the read of an empty buffer completes without error
        // and the frame consists of its header only.
        payload.assign (length, 0);
        asio::async_read (socket, asio::buffer (payload),
                          [self = shared_from_this()] (boost::system::error_code error, std::size_t)
                          {
                              if (error)
                                  return self->close();

                              self->whenReading ([self] { self->frameReceived(); });
                          });
    }

    void frameReceived()
    {
        Bytes frame (header.begin(), header.end());
        frame.insert (frame.end(), payload.begin(), payload.end());
        service.log.frame (service.unit.profile.ip, id, frame);
        // The payload is handled before the next read starts, because that read overwrites the
        // header and then the payload. Frames of one link are therefore handled strictly one at a
        // time.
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
    // Closing a session calls back into ended(), which uses the set and the log, so it is done
    // while the members still exist.
    dropConnections();
}

void ControlService::listen()
{
    const tcp::endpoint endpoint (asio::ip::make_address (unit.profile.ip), UnitWire::controlPort);
    acceptor.open (endpoint.protocol());
    acceptor.set_option (tcp::acceptor::reuse_address (true));
    acceptor.bind (endpoint);

    // A reopened acceptor is a new socket without a filter. It gets one before listen(), so that
    // no connection request slips through in between.
    if (vanished)
        setDeaf (acceptor.native_handle(), true);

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
                               // The session enters the set before it can be closed: ended() logs
                               // a close only for a session it finds there, so a link hung up at
                               // once still logs "open" and then "close".
                               sessions.insert (session);
                               log.event (unit.profile.ip, session->id, "open");
                               session->setDeaf (vanished);
                               if (hangingUp)
                                   session->close();
                               else
                                   session->start();

                               acceptNext();
                           });
}

void ControlService::setRefusing (bool shouldRefuse)
{
    // True when the port is already in the wanted state: refusing with a closed acceptor, or
    // accepting with an open one. Opening an acceptor twice would throw.
    if (shouldRefuse == ! acceptor.is_open())
        return;

    // Closing aborts the pending accept, whose handler then returns without starting another;
    // listen() begins a new chain. Links already accepted stay open.
    if (shouldRefuse)
        acceptor.close();
    else
        listen();
}

void ControlService::setStalled (bool shouldStall)
{
    stalled = shouldStall;

    if (! stalled)
        for (auto& session : sessions)
            session->resume();
}

void ControlService::setVanished (bool shouldVanish)
{
    // A closed acceptor is passed over here, and listen() gives it the filter later. The flag is
    // set last, so it keeps its old value if attaching a filter throws.
    if (acceptor.is_open())
        setDeaf (acceptor.native_handle(), shouldVanish);

    for (auto& session : sessions)
        session->setDeaf (shouldVanish);

    vanished = shouldVanish;
}

void ControlService::dropConnections()
{
    // Iterates over a copy, because each close() erases the session from the set through ended().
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
    // The size is checked before any offset is used. A payload of another size, or any payload
    // while silent, has been logged by then and is dropped without closing the link.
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

    // One poll can give several answers, each sent as a frame of its own in this order. Empty
    // answers are skipped.
    for (auto& answer : answers)
        if (! answer.empty())
            session.send (UnitWire::frame (answer));
}
