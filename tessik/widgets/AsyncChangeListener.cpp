/*
 * Ties a callback to a broadcaster for the listener's lifetime: the constructor subscribes, the
 * destructor unsubscribes, and an empty callback is skipped when a change arrives.
 */
#include "AsyncChangeListener.h"

namespace tessik::widgets
{
AsyncChangeListener::AsyncChangeListener (juce::ChangeBroadcaster& b, std::function<void()> cb)
    : broadcaster (&b), callback (std::move (cb))
{
    broadcaster->addChangeListener (this);
}

AsyncChangeListener::~AsyncChangeListener()
{
    broadcaster->removeChangeListener (this);
    callback = nullptr;
}

void AsyncChangeListener::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (callback)
        callback();
}
} // namespace tessik::widgets
