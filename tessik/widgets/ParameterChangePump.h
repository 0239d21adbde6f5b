#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace tessik::widgets
{
// The changes one parameter listener has seen and not yet delivered: one atomic flag per
// parameter id, raised on whatever thread changes the parameter (the audio thread included,
// which therefore never allocates, locks or posts), and delivered on the message thread.
class PendingParameterChanges
{
public:
    PendingParameterChanges (juce::StringArray ids, std::function<void (const juce::String&)> callback);

    // Any thread, lock-free and allocation-free.
    void markChanged (int idIndex) noexcept;

    // Message thread: calls the callback once for each id changed since the last delivery, in id
    // order. Stops early when the owner is gone (it may be destroyed by its own callback).
    void deliver();

    // Message thread: no callback runs after this.
    void detach() noexcept;

    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    const juce::StringArray ids;
    std::function<void (const juce::String&)> callback;
    std::unique_ptr<std::atomic<bool>[]> changed;
    std::atomic<bool> anyChanged { false };
    bool attached = true;
};

// Services every live set of pending changes from one message-thread timer; runs only while
// listeners exist and does nothing on a tick when no change was marked.
namespace parameter_change_pump
{
void add (std::shared_ptr<PendingParameterChanges> changes);
void remove (const PendingParameterChanges* changes);

// Wakes the pump; called by markChanged from any thread.
void notifyPending() noexcept;

// Delivers everything pending now (message thread); the timer calls it on each tick.
void deliverPending();

constexpr int tickHz = 60;
} // namespace parameter_change_pump
} // namespace tessik::widgets
