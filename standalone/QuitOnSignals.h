#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::standalone
{
// Ends the standalone program through the application's own quit request when SIGINT (Ctrl+C),
// SIGTERM (kill, a logout, a service manager) or SIGHUP (the terminal it was started from closed)
// arrives. The framework would end it on SIGINT without storing the sound being played, and at
// once on the other two without storing anything; the quit request stores the sound, the device
// set-up and the window position as closing the window does.
//
// The handler only writes a byte into a pipe, which the message loop watches; the request runs on
// the message thread. A signal that was ignored when the program started (nohup) stays ignored.
// Create on the message thread once the message loop exists; one at a time.
class QuitOnSignals
{
public:
    QuitOnSignals();
    ~QuitOnSignals();

private:
    void drainAndQuit();

    int readEnd = -1;

    JUCE_DECLARE_NON_COPYABLE (QuitOnSignals)
};
} // namespace quarlow::standalone
