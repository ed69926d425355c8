#include "comms/ProbeThreads.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined (__GLIBC__)
 #include <malloc.h>

namespace
{
    // The C library gives each thread that first allocates or frees an allocation arena of its
    // own, up to eight per processor; making one (a 64 MB address reservation and its first
    // pages) for most of a sweep's probes was about a sixth of the sweep's CPU. Eight arenas, as
    // many as the library makes before it counts processors, serve the program's few long-lived
    // threads, and the probes share them. Set while the program loads, before any thread starts:
    // the library fixes its limit the first time it needs it.
    [[maybe_unused]] const bool mallocArenasLimited = ::mallopt (M_ARENA_MAX, 8) == 1;
}
#endif

ProbeThreads::ProbeThreads (std::size_t maxThreads)
    : guardBytes ((std::size_t) ::sysconf (_SC_PAGESIZE))
{
    const auto bytes = maxThreads * (guardBytes + stackBytes);
    auto* memory = bytes > 0 ? ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANON | MAP_NORESERVE, -1, 0)
                             : MAP_FAILED;

    if (memory == MAP_FAILED)
        return;

    block = static_cast<char*> (memory);
    blockBytes = bytes;
    capacity = maxThreads;

    for (std::size_t i = 0; i < capacity; ++i)
        ::mprotect (stackOf (i) - guardBytes, guardBytes, PROT_NONE);

    threads.reserve (capacity);
    bodies.reserve (capacity);
}

ProbeThreads::~ProbeThreads()
{
    joinAll();

    if (block != nullptr)
        ::munmap (block, blockBytes);
}

bool ProbeThreads::start (std::function<void()> body)
{
    if (threads.size() >= capacity)
        return false;

    bodies.push_back (std::make_unique<std::function<void()>> (std::move (body)));

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstack (&attributes, stackOf (threads.size()), stackBytes);
    pthread_t thread {};
    const bool started = ::pthread_create (&thread, &attributes, &ProbeThreads::run, bodies.back().get()) == 0;
    pthread_attr_destroy (&attributes);

    if (! started)
    {
        bodies.pop_back();
        return false;
    }

    threads.push_back (thread);
    return true;
}

void ProbeThreads::joinAll()
{
    for (const auto thread : threads)
        ::pthread_join (thread, nullptr);

    threads.clear();
}

void* ProbeThreads::run (void* body)
{
    (*static_cast<std::function<void()>*> (body))();
    return nullptr;
}

char* ProbeThreads::stackOf (std::size_t index) const
{
    return block + index * (guardBytes + stackBytes) + guardBytes;
}
