/*
 * Listens to a fixed set of parameters and keeps two atomics for each: a count of open gestures
 * and a mark. Gesture callbacks move the count, value callbacks set the mark while the count is
 * above zero, and takeMark reads and clears it. Ids the processor does not know are skipped, so
 * takeMark returns false for them.
 */
#include "ui/widgets/UserGestureMarks.h"

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui::widgets
{
UserGestureMarks::UserGestureMarks (QuarlowAudioProcessor& p, const juce::StringArray& parameterIds) : processor (p)
{
    for (const auto& id : parameterIds)
        if (auto* parameter = p.apvts.getParameter (id))
        {
            // Held by pointer because atomics can be neither copied nor moved when the vector
            // grows.
            auto entry = std::make_unique<Watched>();
            entry->parameter = parameter;
            entry->id = id;
            watched.push_back (std::move (entry));
        }
    // Listening starts once the list is complete, since callbacks on other threads walk it without
    // a lock.
    for (auto& entry : watched)
        entry->parameter->addListener (this);
}

UserGestureMarks::~UserGestureMarks()
{
    for (auto& entry : watched)
        entry->parameter->removeListener (this);
}

UserGestureMarks::Watched* UserGestureMarks::find (int parameterIndex)
{
    for (auto& entry : watched)
        if (entry->parameter->getParameterIndex() == parameterIndex)
            return entry.get();
    return nullptr;
}

bool UserGestureMarks::takeMark (const juce::String& parameterId)
{
    for (auto& entry : watched)
        if (entry->id == parameterId)
            return entry->marked.exchange (false);
    return false;
}

void UserGestureMarks::parameterValueChanged (int parameterIndex, float)
{
    // Any thread; only atomics are touched.
    if (processor.isRestoringState())
        return;
    if (auto* entry = find (parameterIndex); entry != nullptr && entry->openUserGestures.load() > 0)
        entry->marked.store (true);
}

void UserGestureMarks::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    auto* entry = find (parameterIndex);
    if (entry == nullptr)
        return;
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    // A count, not a flag, so overlapping gestures stay open until the last ends.
    if (gestureIsStarting && onMessageThread)
        entry->openUserGestures.fetch_add (1);
    else if (! gestureIsStarting && entry->openUserGestures.load() > 0)
        entry->openUserGestures.fetch_sub (1);
}
} // namespace quarlow::ui::widgets
