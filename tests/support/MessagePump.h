#pragma once

#include "StateDeadline.h"

#include <juce_events/juce_events.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace juce
{
// The framework's own message dispatch step (its modal loop is compiled out in these builds).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace quarlow::test
{
// Runs the message loop until done() holds or the deadline passes; true when done() held.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = stateDeadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Runs every message posted so far, in the order posted, up to a marker posted now: what was
// posted before the call has then been handled. The marker to wait for where a test checks that
// something did not happen. (A timer not yet due has posted nothing.)
inline void pumpPostedMessages()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    pumpMessagesUntil ([reached] { return *reached; });
}

// Dispatches until nothing is ready at once: every descriptor the loop watches has been read and
// what it held handled, with whatever that posted. Where a test hosts a plug-in with a framework of
// its own, the plug-in's message queue and display connection are among them: after a round trip
// to the display server, what the server sent the plug-in has then been handled.
inline void pumpUntilIdle()
{
    // Bounded: a plug-in that is always busy (an animation) lets the test go on.
    for (int round = 0; round < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++round)
    {
    }
}

// Keeps the message loop running for a while. Only for a pause that is part of a gesture (a
// button held as a hand holds it, the gap that keeps two clicks from making a double-click) or
// that lets a clock run: never as a wait before a check; wait for the state instead.
inline void pumpMessagesFor (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace quarlow::test
