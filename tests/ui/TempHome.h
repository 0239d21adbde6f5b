#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace quarlow::test
{
// HOME and the settings folder point into a fresh temporary folder while this lives, so that user
// presets, themes and settings written by a test land there.
class TempHome
{
public:
    TempHome()
    {
        for (auto* name : { "HOME", "TESSIK_SETTINGS_HOME" })
        {
            const char* value = std::getenv (name);
            saved.set (name, value != nullptr ? juce::String (value) : juce::String());
        }
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("TESSIK_SETTINGS_HOME", folder.getChildFile ("settings").getFullPathName().toRawUTF8(), 1);
    }
    ~TempHome()
    {
        for (auto* name : { "HOME", "TESSIK_SETTINGS_HOME" })
        {
            if (saved[name].isEmpty())
                unsetenv (name);
            else
                setenv (name, saved[name].toRawUTF8(), 1);
        }
        folder.deleteRecursively();
    }

    // A settings file that holds this one value, as the editor reads it when it opens.
    bool writeSetting (const juce::String& name, const juce::String& value) const
    {
        const auto settings = folder.getChildFile ("settings");
        return settings.createDirectory()
               && settings.getChildFile ("Quarlow.settings")
                      .replaceWithText ("<PROPERTIES><VALUE name=\"" + name + "\" val=\"" + value + "\"/></PROPERTIES>");
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("quarlow-home-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

private:
    juce::StringPairArray saved;
};
} // namespace quarlow::test
