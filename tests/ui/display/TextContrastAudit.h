#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::test
{
// One run of glyphs drawn in one font and colour on one line, as the renderer got it.
struct DrawnText
{
    juce::String text;        // the characters, as far as the font's own map tells them
    juce::Rectangle<int> ink; // the glyphs' outlines in image pixels, cut to what the clip let through
    juce::Colour colour;      // the fill, its alpha multiplied by every opacity and layer on the way
};

// A component painted once as it is and once with every glyph left out, and every text it drew.
struct TextRendering
{
    juce::Image withText;
    juce::Image withoutText;
    std::vector<DrawnText> texts;
};

// Paints root and all its children at scale 1, as its snapshot would, recording each glyph where
// the framework's software renderer draws it: every text path (labels, buttons, the type scale,
// text layouts, text editors) ends there.
TextRendering renderRecordingText (juce::Component& root);

struct MeasuredText
{
    DrawnText text;
    // The contrast of the glyph colour, laid over the pixels behind the text, against those
    // pixels: the lowest tenth of the box's pixels reach at most this.
    float ratio = 0.0f;
    // Some of the glyphs show in the finished picture (a text that a later paint covered does not).
    bool visible = false;
    // The deepest visible component under the middle of the text.
    juce::Component* component = nullptr;
    // The text's ink in that component's own coordinates.
    juce::Rectangle<int> inkInComponent;
};

std::vector<MeasuredText> measureTextContrast (const TextRendering& rendering, juce::Component& root);

// The WCAG 2 contrast ratio of two opaque colours.
float contrastRatio (juce::Colour a, juce::Colour b);
} // namespace quarlow::test
