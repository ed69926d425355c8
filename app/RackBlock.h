#pragma once

#include "app/ParamTable.h"
#include "app/SharedText.h"

#include <array>
#include <atomic>
#include <cstdint>

/** A value of the shared rack state: one aligned 32-bit word, never seen half-written. */
using SharedValue = std::atomic<std::int32_t>;

/** A one-byte request flag of the shared rack state: 0 or 1. Raising it publishes every value
    written before it (the atomics are sequentially consistent), so a thread that sees it raised
    also sees those values. */
using SharedFlag = std::atomic<std::uint8_t>;

//==============================================================================
/**
    The part of the shared rack state that belongs to one rack slot: the unit assigned to it,
    the user's channel names and notes, and the current value of every parameter row.
*/
struct RackBlock
{
    SharedText unitName;
    SharedText ipText;
    SharedText macText;
    std::array<SharedText, numChannels> channelName;
    std::array<SharedText, numChannels> channelNotes;
    std::array<SharedValue, numParams> values {};
};
