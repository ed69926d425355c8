#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace qComms
{

//==============================================================================
/**
    A byte-stream client link to one unit: connect, blocking read and write, disconnect.

    Failures are thrown as standard exceptions (GenericCommsBaseError or the socket library's
    system error). The state that a completion on another thread may change is read through
    the accessors, which take the connection lock.
*/
class GenericComms
{
public:
    GenericComms() = default;
    virtual ~GenericComms() = default;

    //==============================================================================
    /** Starts a connection to the address; success shows only in isConnected(). */
    virtual bool connect (std::uint16_t port, const std::string& address) = 0;
    virtual void disconnect() = 0;
    virtual int read (void* buffer, int numBytes) = 0;
    virtual int write (const void* buffer, int numBytes) = 0;

    //==============================================================================
    bool isConnected() const noexcept   { return connected; }
    std::string getPeerAddress() const;
    std::string getLinkName() const;

protected:
    //==============================================================================
    std::string linkName { "SocketComms" };
    std::recursive_mutex writeMutex, readMutex;
    mutable std::recursive_mutex connectionMutex;
    std::atomic<bool> connected { false };
    std::string peerAddress;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericComms)
};

} // namespace qComms
