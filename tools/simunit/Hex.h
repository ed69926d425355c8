#pragma once

#include "UnitWire.h"

#include <string>

/** Bytes as the log and the commands write them: two lower-case hex digits each, no spaces. */
namespace Hex
{
    std::string encode (const Bytes& bytes);

    /** Throws std::invalid_argument on an odd length or a character that is no hex digit. */
    Bytes decode (const std::string& text);
}
