#pragma once

#include <juce_core/juce_core.h>

#include <sched.h>
#include <sys/mount.h>

namespace quarlow::test
{
// A disk of a few bytes over a folder while this lives, to run out of space on: a memory file
// system mounted there in a mount namespace of the calling thread's own, so that no other
// process, nor the machine once the test ends, sees it. Needs the right to mount (root, as in
// CI); mounted() tells whether it is there.
class SmallDisk
{
public:
    SmallDisk (const juce::File& folder, int bytes) : path (folder.getFullPathName())
    {
        folder.createDirectory();
        if (::unshare (CLONE_NEWNS) != 0 || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        const auto options = "size=" + juce::String (bytes);
        isMounted = ::mount ("tmpfs", path.toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0;
    }

    ~SmallDisk()
    {
        if (isMounted)
            ::umount2 (path.toRawUTF8(), MNT_DETACH);
    }

    bool mounted() const noexcept { return isMounted; }

private:
    juce::String path;
    bool isMounted = false;

    JUCE_DECLARE_NON_COPYABLE (SmallDisk)
};
} // namespace quarlow::test
