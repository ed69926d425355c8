/*
 * Converts bytes to hex text and back, high digit first, so that 0xB3 is "b3"; decode() also takes
 * upper-case digits.
 */
#include "Hex.h"

#include <cctype>
#include <stdexcept>

namespace Hex
{
    std::string encode (const Bytes& bytes)
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        text.reserve (bytes.size() * 2);

        for (auto b : bytes)
        {
            text += digits[b >> 4];
            text += digits[b & 15];
        }

        return text;
    }

    Bytes decode (const std::string& text)
    {
        // Empty text passes and decodes to no bytes.
        if (text.size() % 2 != 0)
            throw std::invalid_argument ("odd number of hex digits");

        Bytes bytes;

        for (std::size_t i = 0; i < text.size(); i += 2)
        {
            const auto pair = text.substr (i, 2);

            // Both characters are checked first because std::stoul alone would accept "+5" or stop
            // early in "5g".
            if (! std::isxdigit ((unsigned char) pair[0]) || ! std::isxdigit ((unsigned char) pair[1]))
                throw std::invalid_argument ("not a hex byte: " + pair);

            bytes.push_back ((std::uint8_t) std::stoul (pair, nullptr, 16));
        }

        return bytes;
    }
}
