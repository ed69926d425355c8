#pragma once

#include "app/RackData.h"

//==============================================================================
/**
    Reads the reports a unit sends on its rack control link and stores them into the rack's
    slot of RackData. A report's kind is told by its length alone: 1 byte a notice (no action),
    3 bytes the indicator masks, 14 bytes the values of one item; anything else is ignored.
*/
namespace RackReport
{
    /** Applies one incoming payload to the slot `rack`. */
    void apply (const std::uint8_t* payload, std::size_t size, RackData& rackData, int rack);
}
