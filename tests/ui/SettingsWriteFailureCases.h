#pragma once

#include "ForeignReadOnlyFile.h"
#include "ScopedEnvironment.h"
#include "SmallDisk.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quarlow::test
{
// A way the settings file cannot be written, as a user meets it, and what the user is told.
struct SettingsWriteFailureCase
{
    const char* what;
    const char* notice;
    // Makes it so for a settings home that is missing, its parent folder there. What it returns
    // keeps the case standing while it lives; nothing when the case cannot be made here.
    std::function<std::shared_ptr<void> (const juce::File& home)> arrange;
};

inline std::vector<SettingsWriteFailureCase> settingsWriteFailureCases()
{
    return {
        { "the settings home names a file", "Settings folder is a file: changes are not saved",
          [] (const juce::File& home) -> std::shared_ptr<void>
          {
              if (! home.replaceWithText ("not a folder"))
                  return nullptr;
              return std::make_shared<int> (0);
          } },
        // As a read-only ~/.config before the program's folder was made in it.
        { "the settings folder cannot be made", "Settings folder cannot be created: changes are not saved",
          [] (const juce::File& home) { return std::make_shared<ForeignReadOnlyFile> (home.getParentDirectory(), 0555); } },
        { "the settings folder is read-only", "Settings folder is read-only: changes are not saved",
          [] (const juce::File& home) -> std::shared_ptr<void>
          {
              if (! home.createDirectory())
                  return nullptr;
              return std::make_shared<ForeignReadOnlyFile> (home, 0555);
          } },
        { "the settings file is read-only", "Settings file is read-only: changes are not saved",
          [] (const juce::File& home) -> std::shared_ptr<void>
          {
              const auto file = home.getChildFile ("Quarlow.settings");
              if (! home.createDirectory() || ! file.replaceWithText ("<PROPERTIES><VALUE name=\"fav_x\" val=\"1\"/></PROPERTIES>"))
                  return nullptr;
              return std::make_shared<ForeignReadOnlyFile> (file);
          } },
        { "the disk is full", "Disk full: settings are not saved",
          [] (const juce::File& home) -> std::shared_ptr<void>
          {
              auto disk = std::make_shared<SmallDisk> (home, 4096);
              if (! disk->mounted())
                  return nullptr;
              // Every byte taken, so that even the smallest file finds no room.
              const int fd = ::open (home.getChildFile ("filler").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
              const char block[512] {};
              while (fd >= 0 && ::write (fd, block, sizeof (block)) > 0)
              {
              }
              if (fd >= 0)
                  ::close (fd);
              return disk;
          } },
    };
}

// Runs body while each case stands for a settings home of its own in folder, which
// TESSIK_SETTINGS_HOME names meanwhile: changes whose write failed stay in effect for the process
// on their path, and must not reach the next case. Each starts from a missing home in a folder
// that is there. mend takes the case away, so that the home can be written from then on. A case
// that cannot be made here (no right to mount) is passed over, which only a run without root may do.
inline void forEachSettingsWriteFailure (
    const juce::File& folder,
    const std::function<void (const SettingsWriteFailureCase&, const juce::File& home, const std::function<void()>& mend)>& body)
{
    int number = 0;
    for (const auto& c : settingsWriteFailureCases())
    {
        SCOPED_TRACE (c.what);
        const auto home = folder.getChildFile ("config " + juce::String (++number)).getChildFile ("Quarlow");
        ASSERT_TRUE (home.getParentDirectory().createDirectory());
        const ScopedEnvironment settingsHome ("TESSIK_SETTINGS_HOME", home.getFullPathName());
        auto standing = c.arrange (home);
        const auto mend = [&standing, home]
        {
            standing.reset();
            for (const auto& f : { home.getParentDirectory(), home, home.getChildFile ("Quarlow.settings") })
                ::chmod (f.getFullPathName().toRawUTF8(), f.isDirectory() ? 0755 : 0644);
            if (home.existsAsFile())
                home.deleteFile();
        };
        if (standing == nullptr)
        {
            if (::geteuid() == 0)
                ADD_FAILURE() << "the case could not be made here";
            continue;
        }
        body (c, home, mend);
        mend();
    }
}
} // namespace quarlow::test
