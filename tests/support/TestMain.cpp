#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A fresh folder for this run, so that no test reads or writes the user's own settings and no
// two runs see each other's files.
juce::String freshTemporaryFolder (const juce::String& purpose)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("quarlow-test-" + purpose, {}, false);
    folder.createDirectory();
    return folder.getFullPathName();
}
} // namespace

// Processor and parameter code needs the framework's message manager to exist, as it does in every host.
int main (int argc, char** argv)
{
    const auto home = freshTemporaryFolder ("home");
    const auto settingsHome = freshTemporaryFolder ("settings");
    ::setenv ("HOME", home.toRawUTF8(), 1);
    ::setenv ("TESSIK_SETTINGS_HOME", settingsHome.toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    juce::File (settingsHome).deleteRecursively();
    return result;
}
