/*
 * Runs a loop of asynchronous reads on the I/O context: each line goes to the handler, its answer
 * is printed, and the next read starts. The descriptor is a duplicate of standard input, so
 * closing it leaves the original open.
 */
#include "CommandConsole.h"

#include <iostream>
#include <unistd.h>

CommandConsole::CommandConsole (boost::asio::io_context& context, Handler lineHandler)
    : io (context), input (context, ::dup (STDIN_FILENO)), handler (std::move (lineHandler))
{
    readNext();
}

void CommandConsole::readNext()
{
    boost::asio::async_read_until (input, buffer, '\n',
                                   [this] (boost::system::error_code error, std::size_t)
                                   {
                                       if (error)
                                           return io.stop();

                                       // Bytes read beyond the newline stay in the buffer, and the
                                       // next read looks there first, so several lines arriving
                                       // together are answered in order.
                                       std::istream stream (&buffer);
                                       std::string line;
                                       std::getline (stream, line);
                                       std::cout << handler (line) << std::endl;
                                       readNext();
                                   });
}
