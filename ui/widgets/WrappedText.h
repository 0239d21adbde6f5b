#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// Text wrapped by words, top-left justified, as the help texts are laid out, measured and drawn
// the same way so that a measured row always holds what is drawn in it.
struct WrappedText
{
    static constexpr int lineHeight = 24;

    // The laid-out height rounded up, capped at maxLines (at least 1) lines of lineHeight;
    // 0 for an empty text or a width of 0 or less.
    static int height (const juce::Font& font, const juce::String& text, int width, int maxLines);
    // The number of lines the text takes at that width; 0 when nothing is laid out.
    static int lineCount (const juce::Font& font, const juce::String& text, int width);
    // Draws the text from the area's top-left, clipped to the area.
    static void draw (juce::Graphics& g, const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                      juce::Colour colour);
};
} // namespace quarlow::ui::widgets
