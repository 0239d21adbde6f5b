#include "ParameterChangePump.h"
#include "FrameTimer.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <vector>

namespace tessik::widgets
{
PendingParameterChanges::PendingParameterChanges (juce::StringArray idList, std::function<void (const juce::String&)> cb)
    : ids (std::move (idList)), callback (std::move (cb)), changed (new std::atomic<bool>[(size_t) juce::jmax (1, ids.size())])
{
    for (int i = 0; i < juce::jmax (1, ids.size()); ++i)
        changed[(size_t) i].store (false, std::memory_order_relaxed);
}

void PendingParameterChanges::markChanged (int idIndex) noexcept
{
    if (idIndex < 0 || idIndex >= ids.size())
        return;
    changed[(size_t) idIndex].store (true, std::memory_order_release);
    anyChanged.store (true, std::memory_order_release);
    parameter_change_pump::notifyPending();
}

void PendingParameterChanges::deliver()
{
    if (! anyChanged.exchange (false, std::memory_order_acq_rel))
        return;

    for (int i = 0; i < ids.size() && attached; ++i)
    {
        if (! changed[(size_t) i].exchange (false, std::memory_order_acq_rel))
            continue;
        // A copy, so that the callback may destroy its own listener while it runs.
        if (auto cb = callback)
            cb (ids[i]);
    }
}

void PendingParameterChanges::detach() noexcept
{
    attached = false;
    callback = nullptr;
}

namespace parameter_change_pump
{
namespace
{
std::atomic<bool> pending { false };

// On the shared frame clock, so that its checks ride on the frames the editor wakes for anyway.
class Pump : private FrameTimer
{
public:
    Pump() { startTimerHz (tickHz); }
    ~Pump() override { stopTimer(); }

    std::vector<std::shared_ptr<PendingParameterChanges>> entries;

private:
    void timerCallback() override { deliverPending(); }
};

std::unique_ptr<Pump>& pumpInstance()
{
    static std::unique_ptr<Pump> instance;
    return instance;
}
} // namespace

void add (std::shared_ptr<PendingParameterChanges> changes)
{
    auto& pump = pumpInstance();
    if (pump == nullptr)
        pump = std::make_unique<Pump>();
    pump->entries.push_back (std::move (changes));
}

void remove (const PendingParameterChanges* changes)
{
    auto& pump = pumpInstance();
    if (pump == nullptr)
        return;

    auto& entries = pump->entries;
    entries.erase (std::remove_if (entries.begin(), entries.end(), [changes] (const auto& e) { return e.get() == changes; }),
                   entries.end());
    if (entries.empty())
        pump.reset();
}

void notifyPending() noexcept
{
    pending.store (true, std::memory_order_release);
}

void deliverPending()
{
    if (! pending.exchange (false, std::memory_order_acq_rel))
        return;

    auto& pump = pumpInstance();
    if (pump == nullptr)
        return;

    // A snapshot keeps each entry alive while its callbacks run, even when a callback destroys
    // listeners (its own included) or creates new ones.
    const auto snapshot = pump->entries;
    for (const auto& entry : snapshot)
        entry->deliver();
}
} // namespace parameter_change_pump
} // namespace tessik::widgets
