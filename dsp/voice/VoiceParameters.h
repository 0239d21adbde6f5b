#pragma once

#include "dsp/envelopes/EnvelopeParameterGroup.h"
#include "dsp/maths/DspMath.h"
#include "dsp/parameters/VoiceParameterIds.h"
#include "dsp/parameters/VoiceParameterSource.h"

#include <array>
#include <atomic>
#include <cmath>

namespace quarlow::dsp
{
// The voice's view of its parameters: raw value pointers bound once at prepare, read on the
// audio thread with one load each. A missing parameter, and a value that is not a finite
// number, read as the caller's fallback, so no host or state can feed NaN into the voice.
class VoiceParameters
{
public:
    // The single parameters; then, after the matrix, the envelope groups and the LFO's shape,
    // sync and rate range. Binding again overwrites every pointer.
    void bindSingles (const VoiceParameterSource& source);
    void bindEnvelopesAndLfo (const VoiceParameterSource& source);

    float get (VoiceParam p, float fallback = 0.0f) const noexcept
    {
        return read (pointers[static_cast<std::size_t> (p)], fallback);
    }

    int choice (VoiceParam p) const noexcept { return choiceIndex (get (p)); }
    bool on (VoiceParam p, bool fallback = false) const noexcept { return isOn (get (p, fallback ? 1.0f : 0.0f)); }
    bool isBound (VoiceParam p) const noexcept { return pointers[static_cast<std::size_t> (p)] != nullptr; }

    int lfoShapeChoice() const noexcept { return choiceIndex (read (lfo1Shape, 0.0f)); }
    int lfoSyncChoice() const noexcept { return choiceIndex (read (lfo1Sync, 0.0f)); }

    // Envelope group values with anything non-finite read as 0.
    static juce::ADSR::Parameters readGroup (const EnvelopeParameterGroup& group) noexcept;

    static float read (const std::atomic<float>* pointer, float fallback) noexcept
    {
        if (pointer == nullptr)
            return fallback;
        const float v = pointer->load (std::memory_order_relaxed);
        return std::isfinite (v) ? v : fallback;
    }

    // The smoothed filter envelope reads its four raw values with their own fallbacks
    // (stage 0 attack, 1 decay, 2 sustain, 3 release).
    float filterEnvelopeValue (int stage, float fallback) const noexcept
    {
        return read (filterEnvelopeTimes[(std::size_t) stage], fallback);
    }

    EnvelopeParameterGroup ampEnvelope, filterEnvelope, osc1DcwEnvelope, osc2DcwEnvelope;

    // The rate knob's range: the synced LFO picks its division from the knob's position in it.
    juce::NormalisableRange<float> lfo1RateRange { params::lfo1Rate.start, params::lfo1Rate.end, 0.0f, 1.0f };

private:
    std::array<std::atomic<float>*, numVoiceParameters> pointers {};
    std::array<std::atomic<float>*, 4> filterEnvelopeTimes {};
    std::atomic<float>* lfo1Shape = nullptr;
    std::atomic<float>* lfo1Sync = nullptr;
};
} // namespace quarlow::dsp
