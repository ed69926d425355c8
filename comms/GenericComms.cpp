/*
 * Copies the link's names out under the recursive connection lock, which a thread already holding
 * it can take again.
 */
#include "comms/GenericComms.h"

namespace qComms
{

std::string GenericComms::getPeerAddress() const
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
    return peerAddress;
}

std::string GenericComms::getLinkName() const
{
    const std::lock_guard<std::recursive_mutex> lock (connectionMutex);
    return linkName;
}

} // namespace qComms
