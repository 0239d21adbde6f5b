#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace quarlow::test
{
// Sets an environment variable (or removes it) for one scope and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* nameToSet, const juce::String& value) : name (nameToSet)
    {
        remember();
        ::setenv (name, value.toRawUTF8(), 1);
    }

    explicit ScopedEnvironment (const char* nameToRemove) : name (nameToRemove)
    {
        remember();
        ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv (name, previous.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

private:
    void remember()
    {
        if (const char* old = std::getenv (name))
        {
            previous = juce::String (old);
            hadValue = true;
        }
    }

    const char* name;
    juce::String previous;
    bool hadValue = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironment)
};

// A settings folder of its own for one test, named by TESSIK_SETTINGS_HOME while it lives.
class ScopedSettingsFolder
{
public:
    ScopedSettingsFolder() = default;
    ~ScopedSettingsFolder() { folder.deleteRecursively(); }

    juce::File getFolder() const { return folder; }
    juce::File getFile() const { return folder.getChildFile ("Quarlow.settings"); }

    // Writes keys and values as the settings file holds them.
    void write (std::initializer_list<std::pair<const char*, const char*>> values) const
    {
        juce::XmlElement root ("PROPERTIES");
        for (auto [key, value] : values)
        {
            auto* element = root.createNewChildElement ("VALUE");
            element->setAttribute ("name", key);
            element->setAttribute ("val", value);
        }
        folder.createDirectory();
        root.writeTo (getFile());
    }

    // The stored text of a key, or "<absent>".
    juce::String read (const juce::String& key) const
    {
        if (auto root = juce::parseXML (getFile()))
            for (auto* element : root->getChildWithTagNameIterator ("VALUE"))
                if (element->getStringAttribute ("name") == key)
                    return element->getStringAttribute ("val");
        return "<absent>";
    }

private:
    // A name no earlier test used: changes whose write failed stay in effect for the process on
    // their path, and one test's must not reach the next.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quarlow-settings-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    ScopedEnvironment environment { "TESSIK_SETTINGS_HOME", folder.getFullPathName() };
};
} // namespace quarlow::test
