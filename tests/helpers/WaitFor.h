#pragma once

#include <chrono>
#include <thread>

/** Polls the condition every 2 ms until it holds or the time-out passes; returns whether it held. */
template <typename Condition>
bool waitFor (Condition&& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}
