#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace quarlow
{
// Which controller drives which parameter, the parameter armed for learning, and the values
// that controllers gave parameters on the audio thread, waiting to be passed to the host.
class MidiLearnMap
{
public:
    static constexpr int numControllers = 128;
    static constexpr int firstChannelModeController = 120;

    // parameters and rawValues run parallel (index = parameter index) and outlive the map.
    MidiLearnMap (const std::vector<juce::RangedAudioParameter*>& parameters,
                  const std::vector<std::atomic<float>*>& rawValues);

    // Sizes the waiting values to the parameter list, once it is filled (message thread).
    void allocatePending();

    // Message thread.
    void arm (int parameterIndex) noexcept;
    int armedSlot() const noexcept { return learnSlot.load (std::memory_order_relaxed); }

    // Audio thread: learning, then the mapped parameter follows at once.
    void handleController (int controller, int value) noexcept;

    // Message thread (the processor's timer): passes each waiting value to the host.
    void flushToHost();
    // Forgets the waiting values: they moved a sound that a load is about to replace, and passed
    // on afterwards they would overwrite the loaded values. Message or host's state thread.
    void discardPending() noexcept;
    // Whether parameter `index` holds a controller's value that the host has not been told yet.
    // Any thread; it tells nothing and leaves the value waiting.
    bool isPending (int index) const noexcept;

    // How many times learning has changed a mapping since construction: loads and clearing do not
    // count. Written by the audio thread; any thread.
    unsigned getLearntMappingCount() const noexcept { return learntMappings.load (std::memory_order_acquire); }

    int getMapping (int controller) const noexcept;
    void setMapping (int controller, int parameterIndex) noexcept;
    void clearMappings() noexcept;

private:
    bool isValidIndex (int index) const noexcept;

    const std::vector<juce::RangedAudioParameter*>& params;
    const std::vector<std::atomic<float>*>& raw;
    std::array<std::atomic<int>, numControllers> controllerMap;
    std::atomic<int> learnSlot { -1 };
    std::atomic<unsigned> learntMappings { 0 };
    // Written by the audio thread while the timer reads them: each value a word of its own.
    std::unique_ptr<std::atomic<float>[]> pendingValues;
    std::unique_ptr<std::atomic<bool>[]> pendingFlags;
    std::size_t pendingCount = 0;
};
} // namespace quarlow
