#pragma once

#include <array>

namespace quarlow::dsp
{
// A tempo-synced LFO cycle: its label and its length in beats.
struct LfoSyncDivision
{
    const char* label;
    float beats;
};

// The rate knob's ten tempo divisions, slowest first. Shared by the engine and the editor.
inline constexpr std::array<LfoSyncDivision, 10> lfoSyncDivisions { {
    { "1/1", 4.0f },
    { "1/2", 2.0f },
    { "1/3", 4.0f / 3.0f },
    { "1/4", 1.0f },
    { "1/6", 2.0f / 3.0f },
    { "1/8", 0.5f },
    { "1/12", 1.0f / 3.0f },
    { "1/16", 0.25f },
    { "1/24", 1.0f / 6.0f },
    { "1/32", 0.125f },
} };
} // namespace quarlow::dsp
