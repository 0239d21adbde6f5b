// The standalone program's entry point: the framework's own, with the quit signals routed
// through the application's quit request (see QuitOnSignals), and a damaged settings file of
// the framework's shell kept, or its damaged stored sound set aside, before the shell reads it
// (see ShellSettingsCheck).

#include "QuitOnSignals.h"
#include "ShellSettingsCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::JUCEApplicationBase* juce_CreateApplication();

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    // The message loop has to exist before the signal pipe can be watched; the application run
    // below shares it.
    const juce::ScopedJuceInitialiser_GUI framework;
    const quarlow::standalone::QuitOnSignals quitOnSignals;
    const auto shellSettings = quarlow::standalone::shellSettingsFile();
    if (! quarlow::standalone::keepUnreadableSettingsFile (shellSettings))
        quarlow::standalone::setAsideDamagedStoredSound (shellSettings);
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
