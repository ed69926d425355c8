#pragma once

#include <cstdint>
#include <iterator>

//==============================================================================
/** One kind of unit that answers on the discovery port. */
struct DeviceTypeInfo
{
    std::int32_t type;
    bool valid;
    char name[31];
};

/** Indexed by a DeviceRecord's device type; check the range before indexing. The last row
    marks the end of the known types. */
constexpr DeviceTypeInfo deviceTypeTable[] =
{
    //  type  valid   name
    {   0,    true,   "5718 Console"  },
    {   1,    true,   "3906 QDX"      },
    {   2,    true,   "VRX24"         },
    {   3,    false,  "DeviceTypeMax" },
};

constexpr std::int32_t numDeviceTypeRows = (std::int32_t) std::size (deviceTypeTable);

/** The only kind of unit that this application controls and lists. */
constexpr std::int32_t controlledDeviceType = 1;
