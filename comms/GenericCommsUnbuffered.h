#pragma once

#include "comms/GenericComms.h"

namespace qComms
{

//==============================================================================
/**
    The base of links that pass every read and write straight to the transport, without a
    buffer of their own. It adds nothing to GenericComms; it marks the kind of link.
*/
class GenericCommsUnbuffered : public GenericComms
{
public:
    GenericCommsUnbuffered() = default;
    ~GenericCommsUnbuffered() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericCommsUnbuffered)
};

} // namespace qComms
