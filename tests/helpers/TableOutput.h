#pragma once

#include <streambuf>

//==============================================================================
/**
    Keeps a benchmark's table on standard output to itself. While it exists, std::cout writes to
    the standard output the program was started with, and whatever else the program writes to
    standard output goes nowhere: the code under measurement prints there (the network discovery
    prints one line per interface at every sweep), and its lines are no figures.
*/
class TableOutput : private std::streambuf
{
public:
    TableOutput();
    ~TableOutput() override;

private:
    int_type overflow (int_type character) override;
    std::streamsize xsputn (const char* text, std::streamsize length) override;

    int tableOutput = -1;
    std::streambuf* previousBuffer = nullptr;

    TableOutput (const TableOutput&) = delete;
    TableOutput& operator= (const TableOutput&) = delete;
};
