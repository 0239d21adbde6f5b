#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace quarlow::ui::widgets
{
// What a sound source's power switch brings back: the last setting that could be heard. A level
// or depth dragged down to nothing passes through values too quiet to hear on its way off; those
// are not kept, so switching on never gives back silence. With nothing heard yet the fallback
// comes back.
class AudibleSetting
{
public:
    AudibleSetting (float audibleFromValue, float fallbackValue) noexcept : audibleFrom (audibleFromValue), fallback (fallbackValue) {}

    // Kept when it can be heard: at or above audibleFrom.
    void observe (float value) noexcept;
    float settingToRestore() const noexcept { return heard.value_or (fallback); }

    // The parameter's default when that can be heard, else the given value.
    static float fallbackFor (const juce::RangedAudioParameter* parameter, float audibleFrom, float otherwise);

    // The power switch pressed, as one gesture of the host's: when off, the parameter goes back to
    // the setting to restore; when on, its value is observed and it goes to offValue.
    void togglePower (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, bool isOff, float offValue);

private:
    float audibleFrom;
    float fallback;
    std::optional<float> heard;
};

// The quietest source level the power switches bring back, in dB.
inline constexpr float audibleSourceLevelDb = -60.0f;
// The smallest LFO depth the LFO's power switch brings back.
inline constexpr float audibleLfoDepth = 0.05f;
} // namespace quarlow::ui::widgets
