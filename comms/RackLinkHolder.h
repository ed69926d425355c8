#pragma once

#include "comms/CQRVConnection.h"

//==============================================================================
/**
    What a rack control thread carries its link in: created with the thread, the link itself
    built by the thread after its start delay, so that the owner can tell, once the thread has
    ended, whether there is a link to close.
*/
struct RackLinkHolder
{
    std::unique_ptr<CQRVConnection> connection;
    RackData* rackData = nullptr;
    int rackIndex = 0;
};
