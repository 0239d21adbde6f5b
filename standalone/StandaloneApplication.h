#pragma once

#include "ShellSettings.h"
#include "ShellWindow.h"

#include <memory>

namespace quarlow::standalone
{
// The standalone program: the framework's standalone application as it comes, except that the
// shell's settings live in the program's one settings file (see ShellSettings) and the window
// asks before its Options menu replaces unsaved changes (see ShellWindow).
class StandaloneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    // Stores the sound being played, closes what is open modally, then quits.
    void systemRequestedQuit() override;

private:
    std::unique_ptr<ShellSettings> settings;
    std::unique_ptr<ShellWindow> mainWindow;
};
} // namespace quarlow::standalone
