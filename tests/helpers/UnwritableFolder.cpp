/*
 * Takes write access to a folder away for as long as an object lives. The constructor drops the
 * permissions, tests the result by trying to create a file, and only if that still works sets the
 * immutable attribute. The destructor undoes both.
 */
#include "helpers/UnwritableFolder.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined (__linux__)
 #include <linux/fs.h>
#endif

namespace
{
    /** Sets or clears the folder's immutable attribute; false where that is not possible. */
    bool setImmutable (const juce::File& folder, bool on)
    {
       #if defined (__linux__)
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

        if (fd < 0)
            return false;

        // The flags are read first so that the folder's other attributes survive the write.
        int flags = 0;
        auto done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return done;
       #else
        juce::ignoreUnused (folder, on);
        return false;
       #endif
    }
}

UnwritableFolder::UnwritableFolder (const juce::File& folderToLock) : folder (folderToLock)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    if (! isLocked())
        immutable = setImmutable (folder, true);
}

UnwritableFolder::~UnwritableFolder()
{
    // The attribute must go first: the mode of an immutable folder cannot be changed.
    if (immutable)
        setImmutable (folder, false);

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}

bool UnwritableFolder::isLocked() const
{
    const auto probe = folder.getChildFile (".write-probe");
    // O_EXCL makes success mean that a file was really created, which is then removed.
    const auto fd = ::open (probe.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0644);

    if (fd < 0)
        return true;

    ::close (fd);
    ::unlink (probe.getFullPathName().toRawUTF8());
    return false;
}
