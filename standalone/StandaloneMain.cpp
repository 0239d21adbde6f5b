// The standalone program's entry point: the framework's own, with the quit signals routed
// through the application's quit request (see QuitOnSignals).

#include "QuitOnSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::JUCEApplicationBase* juce_CreateApplication();

int main (int argc, char* argv[])
{
    // Before anything else: a quit signal during the start ends the program cleanly once it runs.
    quarlow::standalone::QuitOnSignals quitOnSignals;
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    // The message loop has to exist before the signal pipe can be watched; the application run
    // below shares it.
    const juce::ScopedJuceInitialiser_GUI framework;
    quitOnSignals.watchFromMessageLoop();
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
