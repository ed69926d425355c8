#pragma once

#include <cstdint>
#include <exception>

namespace qComms
{

//==============================================================================
/**
    The failure that the links report: a numeric code and its fixed text.

    The codes are those of the whole link family; a TCP link throws only ReadTimeout,
    SocketNotOpen and WrongSizedData. A code outside the table reads as "Unknown Error".
*/
class GenericCommsBaseError : public std::exception
{
public:
    enum Code : std::int32_t
    {
        unknownError   = 0,
        readTimeout    = 11,
        socketNotOpen  = 13,
        wrongSizedData = 21
    };

    static constexpr int numCodes = 24;

    explicit GenericCommsBaseError (std::int32_t errorCode) noexcept : code (errorCode) {}

    const char* what() const noexcept override;
    std::int32_t getCode() const noexcept      { return code; }

private:
    std::int32_t code;
};

} // namespace qComms
