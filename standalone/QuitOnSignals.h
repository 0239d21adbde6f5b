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
// Create first thing in main, so that a signal during the start is kept too; one at a time.
class QuitOnSignals
{
public:
    QuitOnSignals();
    ~QuitOnSignals();

    // Watches the pipe from the message loop, which has to exist by then; a quit signalled
    // before is carried out as soon as the loop runs.
    void watchFromMessageLoop();

private:
    void installHandlers();
    void drainAndQuit();

    int readEnd = -1;
    bool watched = false;

    JUCE_DECLARE_NON_COPYABLE (QuitOnSignals)
};
} // namespace quarlow::standalone
