#pragma once

#include <boost/asio.hpp>

#include <functional>
#include <string>

/**
    Reads commands from standard input, one a line, runs each on the I/O thread and writes its
    answer ("ok" or "error <reason>") as one line to standard output. The end of the input
    stops the I/O context, so a simulated unit ends when the process that started it closes its
    input.
*/
class CommandConsole
{
public:
    using Handler = std::function<std::string (const std::string& line)>;

    CommandConsole (boost::asio::io_context&, Handler);

private:
    boost::asio::io_context& io;
    boost::asio::posix::stream_descriptor input;
    boost::asio::streambuf buffer;
    Handler handler;

    void readNext();
};
