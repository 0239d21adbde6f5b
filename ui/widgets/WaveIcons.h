#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// The 40-point icon of a wave at a distortion amount, drawn with the engine's own wave function at a resonance
// ratio of 4, in the 28 x 9 icon box (x 0..28, y 0.5..8.5, y down).
juce::Path buildWaveIconPath (int wave, float amount);

// The shared icon of a wave (any index outside 0..9 gets the saw), built once for the whole program.
const juce::Path& waveIconPath (int wave);
} // namespace quarlow::ui::widgets
