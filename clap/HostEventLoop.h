#pragma once

#include "clap/helpers/HostAccess.h"

#include <juce_events/juce_events.h>
#include <functional>
#include <vector>

// The framework's own hooks into its Linux run loop (the descriptors it waits on); internal, so
// its public headers leave them out.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

// Runs the framework's message loop inside the host's: inside a plug-in nobody else drains the
// framework's messages, timers included, so the processor's own timer (MIDI learn, unsaved-changes
// tracking) and the editor would stand still. Each file descriptor the framework waits on is
// handed to the host to watch; a host that cannot watch descriptors, or refuses some, calls a
// short timer instead, which dispatches whatever descriptor the host does not watch is ready.
class HostEventLoop final : private juce::LinuxEventLoopInternal::Listener
{
public:
    static constexpr std::uint32_t timerPeriodMs = 16;

    // syncOnMainThread: asked to call syncFds on the host's main thread, when the framework
    // changes its descriptors on another thread.
    HostEventLoop (const clap::helpers::HostAccess& hostAccess, std::function<void()> syncOnMainThread);
    ~HostEventLoop() override;

    // Main thread, after the host's extensions are known; stop undoes it (the destructor too).
    void start();
    void stop();

    void syncFds();
    void onFd (int fd);
    // True when the timer was this loop's own (and served).
    bool onTimer (clap_id timerId);

    bool isWatchingFds() const noexcept { return watchingFds; }
    bool hasTimer() const noexcept { return timerId != CLAP_INVALID_ID; }

    // Dispatches every framework descriptor that has something to read, without waiting, except
    // those in servedElsewhere (sorted).
    static void dispatchReadyFds (const std::vector<int>& servedElsewhere = {});

private:
    void fdCallbacksChanged() override;
    void startTimer();
    void stopTimer();

    const clap::helpers::HostAccess& access;
    std::function<void()> requestSync;
    bool watchingFds = false;
    std::vector<int> hostFds; // sorted: the descriptors the host watches for us
    clap_id timerId = CLAP_INVALID_ID;
};
