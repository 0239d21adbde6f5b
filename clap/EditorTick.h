#pragma once

#include "clap/helpers/HostAccess.h"

#include <juce_events/juce_events.h>
#include <functional>

// A steady tick on the host's main thread for as long as the editor is open: on a timer of the
// host's when it offers timers, otherwise on the framework's own timer, whose messages the host's
// loop runs. The wrapper takes up on it what waits for the main thread: a host's request_callback
// that never calls back (or drops a request) would otherwise leave the editor showing old values.
class EditorTick final : private juce::Timer
{
public:
    static constexpr std::uint32_t periodMs = 33;

    EditorTick (const clap::helpers::HostAccess& hostAccess, std::function<void()> onTick);
    ~EditorTick() override;

    // Main thread.
    void start();
    void stop();
    bool isRunning() const noexcept { return hostTimer != CLAP_INVALID_ID || isTimerRunning(); }

    // True when the host's timer was this tick's (and it ran).
    bool onHostTimer (clap_id timerId);

private:
    void timerCallback() override;

    const clap::helpers::HostAccess& access;
    std::function<void()> tick;
    clap_id hostTimer = CLAP_INVALID_ID;
};
