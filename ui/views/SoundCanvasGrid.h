#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::views
{
// The ten places of the Sound page, in the order the page makes its cards.
enum class SoundCanvasSlot : int
{
    osc1,
    osc2,
    centrePanel,
    sub,
    noise,
    voiceFilter,
    drive,
    envelopes,
    lfo,
    macroStrip,
    count
};

// A card's fixed rectangle on the canvas: a 112 px pitch with an 8 px gutter, 12 units by 7.
juce::Rectangle<int> soundCanvasSlotBounds (SoundCanvasSlot slot);
} // namespace quarlow::ui::views
