#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A folder of this run's own, so that no test reads or writes the user's own settings and no two
// runs see each other's files. Runs start side by side under a parallel test driver: the name
// carries the process and a random part, and mkdir fails rather than share a folder another run
// made a moment before.
juce::File freshRunFolder()
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (;;)
    {
        const auto folder = base.getChildFile ("quarlow-test-" + juce::String (static_cast<int> (::getpid())) + "-"
                                               + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
            return folder;
    }
}
} // namespace

// Processor and parameter code needs the framework's message manager to exist, as it does in every host.
int main (int argc, char** argv)
{
    // Home, settings and the temporary folder are this run's own: tests that make their own
    // temporary folders by name (a settings folder, a preset folder) then never meet another run's.
    const auto run = freshRunFolder();
    const auto home = run.getChildFile ("home"), settingsHome = run.getChildFile ("settings"), temporary = run.getChildFile ("tmp");
    for (const auto& folder : { home, settingsHome, temporary })
        folder.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("TESSIK_SETTINGS_HOME", settingsHome.getFullPathName().toRawUTF8(), 1);
    ::setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    run.deleteRecursively();
    return result;
}
