// qdx_simunit: one or more simulated preamplifier units in one process, for tests, benchmarks
// and the demo. Each unit serves the rack control port 51001 and the discovery port 51000 on
// its own address; the discovery record carries the unit's type, fw, name, mac and ip.
//
// Command line:
//   qdx_simunit --log FILE --unit ip=ADDRESS[,name=NAME][,mac=MAC][,type=N][,fw=N][,record-ip=ADDRESS]
//               [--unit ...]
//     --log FILE   every frame a unit receives, every control connection it accepts and
//                  ends, and every discovery connection, request and reply is appended to
//                  FILE as one line (format in FrameLog.h)
//     --unit ...   one unit; only ip= is required; record-ip= makes its discovery record name
//                  that address in place of the one it listens on
//   The process prints "ready" once every unit listens, then reads commands on standard input.
//   It ends at the end of its input or at "quit".
//
// Commands (one a line; each is answered with one line, "ok" or "error <reason>"):
//   drop ADDRESS                     close the unit's open control links
//   refuse ADDRESS on|off            stop / start listening: connects are refused meanwhile
//   hangup ADDRESS on|off            accept connections (logged) and close each one at once
//   silent ADDRESS on|off            keep receiving and logging, but answer nothing
//   stall ADDRESS on|off             stop / go on reading the control links: what the program
//                                    sends stays in the system's buffers until they are full
//   vanish ADDRESS on|off            drop every packet that reaches the control port, on the
//                                    open links and for new connects, as if the unit's cable
//                                    were pulled: nothing is closed, answered or acknowledged
//                                    (Linux only); off hears again
//   frame ADDRESS HEX                send one frame (right magic and length) with this payload
//   raw ADDRESS HEX                  send these bytes as they are (a wrong magic, a header that
//                                    declares a huge length, anything)
//   half ADDRESS HEX                 send the header of a frame with this payload and only the
//                                    first half of the payload, then nothing more
//   set ADDRESS ITEM BYTE VALUE      change byte 4..13 of item 0..8's report on the unit's side;
//                                    the item is reported with the answer to the next poll
//   indicators ADDRESS MASK1 MASK2   the masks of the indicator report that answers a poll
//   discovery ADDRESS normal|silent|short
//                                    on port 51000: answer queries and renames with the
//                                    record / accept, log and answer nothing / answer the
//                                    record's first 10 bytes and close
//   type ADDRESS N                   the device type that the discovery record reports
//   quit
//
// Numbers may be written in decimal or as 0x.. hex. The unit answers msgItemValues with the
// item's report (the DI gain less the 60 that the program adds) and msgPoll with the indicator
// report followed by the reports of the items changed on its side.

#include "SimProcess.h"

#include <iostream>

int main (int argc, char** argv)
{
    try
    {
        UnitProfiles profiles;
        std::string logPath;

        for (int i = 1; i + 1 < argc; i += 2)
        {
            const std::string option = argv[i];

            if (option == "--unit")      profiles.push_back (UnitProfile::parse (argv[i + 1]));
            else if (option == "--log")  logPath = argv[i + 1];
            else throw std::invalid_argument ("unknown option " + option);
        }

        if (profiles.empty() || logPath.empty() || argc % 2 == 0)
            throw std::invalid_argument ("usage: qdx_simunit --log FILE --unit ip=ADDRESS[,...] [--unit ...]");

        SimProcess process (profiles, logPath);
        std::cout << "ready" << std::endl;
        process.run();
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "qdx_simunit: " << e.what() << std::endl;
        return 1;
    }
}
