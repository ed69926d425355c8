/*
 * Turns a link's numeric error code into its fixed text by using the code as the table index, so
 * an entry inserted or removed mid-table would shift the text of every later code.
 */
#include "comms/GenericCommsBaseError.h"

namespace qComms
{

namespace
{
    // Fixed texts, spelling included: a caller may compare them.
    constexpr const char* errorTexts[GenericCommsBaseError::numCodes] =
    {
        /*  0 */ "Unknown Error",
        /*  1 */ "No Error",
        /*  2 */ "Read: Using Bufferred Fucntion when buffering off",
        /*  3 */ "Read: Using None Bufferred Fucntion when buffering on",
        /*  4 */ "Write: Using Bufferred Fucntion when buffering off",
        /*  5 */ "Write: Using None Bufferred Fucntion when buffering on",
        /*  6 */ "RegistryAccessError",
        /*  7 */ "UnimplmentedCommand",
        /*  8 */ "LinkAlreadyUsed",
        /*  9 */ "LinkNotOpened",
        /* 10 */ "UnknownFileSystemError",
        /* 11 */ "ReadTimeout",
        /* 12 */ "WriteTimeout",
        /* 13 */ "SocketNotOpen",
        /* 14 */ "SocketResetError",
        /* 15 */ "SocketClosedError",
        /* 16 */ "LinkReadAborted",
        /* 17 */ "WrongTagIdent",
        /* 18 */ "SerialPackingError",
        /* 19 */ "SerialPackingCheckSumFailed",
        /* 20 */ "DataTooLargeError",
        /* 21 */ "WrongSizedData",
        /* 22 */ "DataError",
        /* 23 */ "DataClosingDown",
    };
}

// The returned pointer refers to a string literal, so it stays valid after the exception is
// destroyed.
const char* GenericCommsBaseError::what() const noexcept
{
    // The constructor accepts any 32-bit value, so both ends are checked before indexing: 11 gives
    // "ReadTimeout", while -1 and 24 fall back to entry 0.
    const bool known = code >= 0 && code < numCodes;
    return errorTexts[known ? code : unknownError];
}

} // namespace qComms
