#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quarlow::test
{
// Makes a file (or a folder) read-only for this process, as another user's read-only file stands to a user.
// Run as root (a container, CI), the file is given to the user "nobody" and this thread gives up,
// while this lives, the rights that let root write any file anyway; capabilities belong to a
// thread, and the message thread is the one that reads and writes settings. Run as a user, the
// file stays the user's own, read-only: no other owner can be made then (see ownedByAnother).
class ForeignReadOnlyFile
{
public:
    static constexpr uid_t nobody = 65534;

    // A folder takes 0555: still listed and entered, but nothing new is made in it.
    explicit ForeignReadOnlyFile (const juce::File& f, mode_t mode = 0444) : file (f)
    {
        const auto path = file.getFullPathName().toRawUTF8();
        ::chmod (path, mode);
        if (::geteuid() != 0)
            return;
        ::chown (path, nobody, nobody);
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (::syscall (SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = { saved[0], saved[1] };
        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE })
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        dropped = ::syscall (SYS_capset, &header, lowered) == 0;
    }

    ~ForeignReadOnlyFile()
    {
        if (dropped)
            ::syscall (SYS_capset, &header, saved);
    }

    // True when the file belongs to another user and this thread cannot write it.
    bool ownedByAnother() const
    {
        struct stat info {};
        return dropped && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && info.st_uid == nobody;
    }

private:
    juce::File file;
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool dropped = false;

    JUCE_DECLARE_NON_COPYABLE (ForeignReadOnlyFile)
};
} // namespace quarlow::test
