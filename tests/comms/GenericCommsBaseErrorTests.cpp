/*
 * Checks the message and the number carried by the comms error for a table of codes, including
 * codes that have no text of their own.
 */
#include "comms/GenericCommsBaseError.h"

#include <gtest/gtest.h>

#include <string>

TEST (GenericCommsBaseError, ReadsTheFixedTextOfItsCode)
{
    const struct { int code; const char* text; } cases[] =
    {
        { 0,  "Unknown Error" },
        { 1,  "No Error" },
        { 2,  "Read: Using Bufferred Fucntion when buffering off" },
        { 5,  "Write: Using None Bufferred Fucntion when buffering on" },
        { 7,  "UnimplmentedCommand" },
        { 11, "ReadTimeout" },
        { 13, "SocketNotOpen" },
        { 19, "SerialPackingCheckSumFailed" },
        { 21, "WrongSizedData" },
        { 23, "DataClosingDown" },
        { 24, "Unknown Error" },
        { 30, "Unknown Error" },
        { -1, "Unknown Error" },
    };

    for (const auto& c : cases)
    {
        // The rows 24, 30 and -1 expect the text of code 0, yet getCode must still return the
        // number given.
        const qComms::GenericCommsBaseError error (c.code);
        EXPECT_EQ (std::string (error.what()), c.text) << "code " << c.code;
        EXPECT_EQ (error.getCode(), c.code);
    }
}
