#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::widgets
{
// The live trace's automatic gain: a level that rises fast and falls slowly, and a gain that
// glides towards bringing that level to 0.85 of the height (never below 1, never above 4).
struct ScopeAutoGain
{
    float level = 0.0f;
    float gain = 1.0f;

    void follow (float peak) noexcept
    {
        level += (peak - level) * (peak > level ? 0.35f : 0.05f);
        const float target = level < 0.001f ? 1.0f : juce::jlimit (1.0f, 4.0f, 0.85f / level);
        gain += (target - gain) * 0.2f;
    }

    // The preview is drawn as computed.
    void hold (float peak) noexcept
    {
        level = peak;
        gain = 1.0f;
    }
};
} // namespace quarlow::ui::widgets
