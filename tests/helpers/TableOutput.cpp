/*
 * Keeps a duplicate of the original standard output for std::cout and points the descriptor itself
 * at /dev/null, so other writers are silenced. The destructor undoes both steps.
 */
#include "helpers/TableOutput.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

TableOutput::TableOutput()
{
    // Text buffered before this point must go out first, or it would end up in /dev/null.
    std::cout.flush();
    std::fflush (stdout);
    tableOutput = ::dup (STDOUT_FILENO);

    const int nowhere = ::open ("/dev/null", O_WRONLY);
    ::dup2 (nowhere, STDOUT_FILENO);
    ::close (nowhere);

    previousBuffer = std::cout.rdbuf (this);
}

TableOutput::~TableOutput()
{
    std::cout.rdbuf (previousBuffer);
    std::fflush (stdout);   // what the others wrote, so that none of it follows the table
    ::dup2 (tableOutput, STDOUT_FILENO);
    ::close (tableOutput);
}

// No put area is set, so single characters arrive here and are written at once.
TableOutput::int_type TableOutput::overflow (int_type character)
{
    if (traits_type::eq_int_type (character, traits_type::eof()))
        return traits_type::not_eof (character);

    const auto byte = traits_type::to_char_type (character);
    return xsputn (&byte, 1) == 1 ? character : traits_type::eof();
}

std::streamsize TableOutput::xsputn (const char* text, std::streamsize length)
{
    std::streamsize written = 0;

    while (written < length)
    {
        // write may take only part of the text, so the loop continues from where it stopped.
        const auto result = ::write (tableOutput, text + written, (std::size_t) (length - written));

        if (result < 0 && errno == EINTR)
            continue;

        if (result <= 0)
            break;

        written += result;
    }

    return written;
}
