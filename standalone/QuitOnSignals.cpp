/*
 * Turns SIGINT, SIGTERM and SIGHUP into a quit request on the message thread by way of a
 * non-blocking pipe. The constructor opens the pipe and installs handlers that write one byte per
 * signal; once watchFromMessageLoop has registered the read end, the loop calls drainAndQuit. A
 * byte written before that stays in the pipe until then. The write end is a file-level variable
 * because a signal handler is given no object.
 */
#include "QuitOnSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quarlow::standalone
{
namespace
{
constexpr std::array<int, 3> quitSignals { SIGINT, SIGTERM, SIGHUP };

volatile sig_atomic_t signalWriteEnd = -1;

void noteQuitSignal (int)
{
    // The write may change errno while the interrupted code is about to read its own.
    const auto savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the pipe full, a quit request is already waiting.
    [[maybe_unused]] const auto written = ::write (signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

bool isIgnored (int signalNumber)
{
    struct sigaction current {};
    return ::sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
} // namespace

QuitOnSignals::QuitOnSignals()
{
    int ends[2];
    if (::pipe2 (ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    readEnd = ends[0];
    signalWriteEnd = ends[1];
    installHandlers();
}

void QuitOnSignals::installHandlers()
{
    for (const auto signalNumber : quitSignals)
    {
        if (signalNumber != SIGINT && isIgnored (signalNumber))
            continue;

        struct sigaction action {};
        action.sa_handler = noteQuitSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction (signalNumber, &action, nullptr);
    }
}

QuitOnSignals::~QuitOnSignals()
{
    if (readEnd < 0)
        return;

    // The handlers go before the pipe is closed: a late signal would otherwise write to a closed
    // descriptor, or to another file that has been given its number.
    for (const auto signalNumber : quitSignals)
        if (signalNumber == SIGINT || ! isIgnored (signalNumber))
            std::signal (signalNumber, SIG_DFL);

    if (watched)
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (signalWriteEnd);
    ::close (readEnd);
    signalWriteEnd = -1;
}

void QuitOnSignals::watchFromMessageLoop()
{
    if (readEnd < 0 || watched)
        return;
    watched = true;
    // The framework's start puts its own SIGINT handler in place, which ends the loop unasked.
    installHandlers();
    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drainAndQuit(); });
}

void QuitOnSignals::drainAndQuit()
{
    // Emptying the pipe makes one request of several signals. The read end is non-blocking, so the
    // last read fails instead of holding up the message thread.
    char bytes[64];
    while (::read (readEnd, bytes, sizeof (bytes)) > 0)
    {
    }

    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
    else
        juce::JUCEApplicationBase::quit();
}
} // namespace quarlow::standalone
