/*
 * Turns controller messages into parameter moves in two halves. handleController writes the raw
 * value at once and leaves a normalised copy with a flag; flushToHost later collects the flagged
 * copies and sends them through the tree. Until allocatePending has run on the filled list,
 * pendingCount is 0 and isValidIndex refuses every index, so nothing can be armed or mapped.
 */
#include "MidiLearnMap.h"
#include "ParameterWrite.h"


namespace quarlow
{
MidiLearnMap::MidiLearnMap (const std::vector<juce::RangedAudioParameter*>& parameters,
                            const std::vector<std::atomic<float>*>& rawValues)
    : params (parameters), raw (rawValues)
{
    clearMappings();
}

void MidiLearnMap::allocatePending()
{
    // The count is fixed here: a parameter added to the list afterwards has no slot and is refused
    // as an index.
    pendingCount = params.size();
    pendingValues.reset (new std::atomic<float>[pendingCount]);
    pendingFlags.reset (new std::atomic<bool>[pendingCount]);
    for (size_t i = 0; i < pendingCount; ++i)
    {
        pendingValues[i].store (0.0f, std::memory_order_relaxed);
        pendingFlags[i].store (false, std::memory_order_relaxed);
    }
}

bool MidiLearnMap::isValidIndex (int index) const noexcept
{
    return index >= 0 && static_cast<size_t> (index) < params.size() && static_cast<size_t> (index) < raw.size()
           && static_cast<size_t> (index) < pendingCount;
}

void MidiLearnMap::arm (int parameterIndex) noexcept
{
    // An invalid index such as -1 disarms learning.
    learnSlot.store (isValidIndex (parameterIndex) ? parameterIndex : -1, std::memory_order_relaxed);
}

int MidiLearnMap::getMapping (int controller) const noexcept
{
    if (controller < 0 || controller >= numControllers)
        return -1;
    return controllerMap[static_cast<size_t> (controller)].load (std::memory_order_relaxed);
}

void MidiLearnMap::setMapping (int controller, int parameterIndex) noexcept
{
    if (controller >= 0 && controller < numControllers)
        controllerMap[static_cast<size_t> (controller)].store (isValidIndex (parameterIndex) ? parameterIndex : -1,
                                                               std::memory_order_relaxed);
}

void MidiLearnMap::clearMappings() noexcept
{
    for (auto& entry : controllerMap)
        entry.store (-1, std::memory_order_relaxed);
}

void MidiLearnMap::handleController (int controller, int value) noexcept
{
    // 120 to 127 are channel mode messages, not controls: a host's stop sends "reset all
    // controllers", which must neither complete learning nor move a parameter.
    if (controller < 0 || controller >= firstChannelModeController)
        return;

    // The controller that completes learning takes the mapping and moves the parameter at once.
    int armed = learnSlot.load (std::memory_order_relaxed);
    // The exchange succeeds only if the slot still holds the index just read, so a parameter armed
    // in between stays armed. A controller that already drives the armed parameter ends learning
    // without raising the count.
    if (isValidIndex (armed) && learnSlot.compare_exchange_strong (armed, -1) && getMapping (controller) != armed)
    {
        setMapping (controller, armed);
        learntMappings.fetch_add (1, std::memory_order_release);
    }

    const int p = getMapping (controller);
    if (! isValidIndex (p))
        return;

    auto* parameter = params[static_cast<size_t> (p)];
    auto* rawValue = raw[static_cast<size_t> (p)];
    if (parameter == nullptr || rawValue == nullptr)
        return;

    // Value 127 gives 1.0 and 64 gives about 0.504.
    const float normalised = juce::jlimit (0.0f, 1.0f, static_cast<float> (value) / 127.0f);
    const float plain = parameter->convertFrom0to1 (normalised);
    rawValue->store (plain, std::memory_order_relaxed);
    // Converted back from the plain value, so the host hears what the raw value holds after
    // snapping: on a 0 to 1 range with step 1, controller value 64 becomes plain 1 and is passed
    // on as 1.0, not 0.504.
    pendingValues[static_cast<size_t> (p)].store (parameter->convertTo0to1 (plain), std::memory_order_relaxed);
    // The release order pairs with the acquire in flushToHost: whoever sees the flag also sees the
    // value stored before it.
    pendingFlags[static_cast<size_t> (p)].store (true, std::memory_order_release);
}

void MidiLearnMap::discardPending() noexcept
{
    for (size_t i = 0; i < pendingCount; ++i)
        pendingFlags[i].store (false, std::memory_order_relaxed);
}

bool MidiLearnMap::isPending (int index) const noexcept
{
    return isValidIndex (index) && pendingFlags[static_cast<size_t> (index)].load (std::memory_order_acquire);
}

void MidiLearnMap::flushToHost()
{
    for (size_t i = 0; i < pendingCount; ++i)
    {
        // The flag is cleared before the value is read, so a controller arriving in between raises
        // it again for the next flush. Several moves between two flushes reach the host as the
        // latest one.
        if (! pendingFlags[i].exchange (false, std::memory_order_acquire))
            continue;
        auto* parameter = params[i];
        if (parameter == nullptr)
            continue;

        // The audio thread already wrote the raw value: the tree must still hear the change.
        writeParameterThroughTree (*parameter, raw[i], pendingValues[i].load (std::memory_order_relaxed));
    }
}
} // namespace quarlow
