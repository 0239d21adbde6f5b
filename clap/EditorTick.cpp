/*
 * Runs one callback from either of two timers: start tries the host's first and falls back to the
 * framework's, and hostTimer records which one is in use.
 */
#include "EditorTick.h"

EditorTick::EditorTick (const clap::helpers::HostAccess& hostAccess, std::function<void()> onTick)
    : access (hostAccess), tick (std::move (onTick))
{
}

EditorTick::~EditorTick()
{
    stop();
}

void EditorTick::start()
{
    if (isRunning())
        return;
    if (access.hasCompleteTimerSupport())
    {
        clap_id id = CLAP_INVALID_ID;
        // A refusal, or success without a usable id, falls through to the framework's timer.
        if (access.timerSupport->register_timer (access.host(), periodMs, &id) && id != CLAP_INVALID_ID)
        {
            hostTimer = id;
            return;
        }
    }
    startTimer (static_cast<int> (periodMs));
}

void EditorTick::stop()
{
    stopTimer();
    if (hostTimer == CLAP_INVALID_ID)
        return;
    access.timerSupport->unregister_timer (access.host(), hostTimer);
    hostTimer = CLAP_INVALID_ID;
}

bool EditorTick::onHostTimer (clap_id timerId)
{
    // Without the first test, an invalid id passed in would match the unset hostTimer.
    if (hostTimer == CLAP_INVALID_ID || timerId != hostTimer)
        return false;
    tick();
    return true;
}

void EditorTick::timerCallback()
{
    tick();
}
