/*
 * Turns visibility and window changes into one deferred callback: lookAgain posts a message, and
 * handleAsyncUpdate checks again before it latches shown.
 */
#include "FirstShowingWatcher.h"

#include <utility>

namespace quarlow::ui
{
FirstShowingWatcher::FirstShowingWatcher (juce::Component& watched, std::function<void()> onFirstShowing)
    : juce::ComponentMovementWatcher (&watched), component (watched), callback (std::move (onFirstShowing))
{
    lookAgain();
}

FirstShowingWatcher::~FirstShowingWatcher()
{
    cancelPendingUpdate();
}

void FirstShowingWatcher::lookAgain()
{
    if (! shown && component.isShowing())
        triggerAsyncUpdate();
}

void FirstShowingWatcher::handleAsyncUpdate()
{
    // Hidden again before the message came: wait for the next showing.
    if (shown || ! component.isShowing())
        return;
    // Set before the call, so a visibility change made inside the callback cannot post another
    // one.
    shown = true;
    if (callback)
        callback();
}
} // namespace quarlow::ui
