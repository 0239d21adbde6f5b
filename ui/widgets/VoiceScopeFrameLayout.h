#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// Where a voice scope frame puts its parts: the display well, the OSC 1 / OSC 2 / MIX selector
// above it (empty without one) and the scope inside the well.
struct VoiceScopeFrameLayout
{
    juce::Rectangle<int> well, selector, scope;
};

VoiceScopeFrameLayout layoutVoiceScopeFrame (juce::Rectangle<int> bounds, bool withSelector);

// The selector segment (0..2) under an x position inside the selector.
int voiceScopeSegmentAt (juce::Rectangle<int> selector, int x);
} // namespace quarlow::ui::widgets
