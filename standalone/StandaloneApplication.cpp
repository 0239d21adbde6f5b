/*
 * Opens the settings and then the window at the start, and on a quit request stores the sound
 * before it closes what is modal and quits. The window holds a bare pointer to the settings, so
 * they are created before it and destroyed after it; their destructor makes the final save.
 */
#include "StandaloneApplication.h"

namespace quarlow::standalone
{
const juce::String StandaloneApplication::getApplicationName() { return juce::CharPointer_UTF8 (JucePlugin_Name); }

const juce::String StandaloneApplication::getApplicationVersion() { return JucePlugin_VersionString; }

void StandaloneApplication::initialise (const juce::String&)
{
    settings = openShellSettings();
    mainWindow = std::make_unique<ShellWindow> (
        getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        settings.get());
    mainWindow->setVisible (true);
}

void StandaloneApplication::shutdown()
{
    // The window stores its position and the device set-up as it goes; then all is written.
    mainWindow = nullptr;
    settings = nullptr;
}

void StandaloneApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        // Cancelled components close later, from the message loop, so the request is repeated
        // every 100 ms until none is left. Each pass stores the sound again.
        juce::Timer::callAfterDelay (100, []
                                     {
                                         if (auto* application = juce::JUCEApplicationBase::getInstance())
                                             application->systemRequestedQuit();
                                     });
    }
    else
    {
        quit();
    }
}
} // namespace quarlow::standalone

juce::JUCEApplicationBase* juce_CreateApplication() { return new quarlow::standalone::StandaloneApplication(); }
