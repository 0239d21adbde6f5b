/*
 * Measures and draws word-wrapped text through one layout helper, so the same text, font and width
 * break into the same lines in both. Nothing is cached: each call that has something to lay out
 * does it afresh.
 */
#include "WrappedText.h"

namespace quarlow::ui::widgets
{
namespace
{
juce::TextLayout layOut (const juce::Font& font, const juce::String& text, int width, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setJustification (juce::Justification::topLeft);
    attributed.append (text, font, colour);
    juce::TextLayout layout;
    layout.createLayout (attributed, static_cast<float> (width));
    return layout;
}
} // namespace

int WrappedText::height (const juce::Font& font, const juce::String& text, int width, int maxLines)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    const int laidOut = static_cast<int> (std::ceil (layOut (font, text, width, {}).getHeight()));
    // With maxLines 3 the cap is 72; 0 or a negative count still allows one line, 24.
    return juce::jmin (laidOut, juce::jmax (1, maxLines) * lineHeight);
}

int WrappedText::lineCount (const juce::Font& font, const juce::String& text, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    return layOut (font, text, width, {}).getNumLines();
}

void WrappedText::draw (juce::Graphics& g, const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                        juce::Colour colour)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    layOut (font, text, area.getWidth(), colour).draw (g, area.toFloat().withHeight (100000.0f));
}
} // namespace quarlow::ui::widgets
