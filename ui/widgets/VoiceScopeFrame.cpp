/*
 * Surrounds a voice scope with a painted well and, if asked for, a three-part mode selector. The
 * selector is no child component: paint draws it and mouseDown hit-tests it. Both read the layout
 * that resized stored, so the segments drawn and the segments clicked come from the same
 * rectangle. The current mode is held by the scope alone, and paint asks for it each time.
 */
#include "VoiceScopeFrame.h"

#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::widgets
{
VoiceScopeFrame::VoiceScopeFrame (QuarlowAudioProcessor& processor, bool showModeSelector)
    : scope (processor), selectorShown (showModeSelector)
{
    // The frame needs clicks for itself because the selector is only painted; the second flag lets
    // the scope receive its own as well.
    setInterceptsMouseClicks (true, true);
    setTitle ("Voice scope controls");
    addAndMakeVisible (scope);
}

VoiceScopeFrame::~VoiceScopeFrame() = default;

void VoiceScopeFrame::resized()
{
    layout = layoutVoiceScopeFrame (getLocalBounds(), selectorShown);
    scope.setBounds (layout.scope);
}

void VoiceScopeFrame::paint (juce::Graphics& g)
{
    if (! layout.well.isEmpty())
    {
        const auto well = layout.well.toFloat();
        g.setColour (token (Token::bgGround));
        g.fillRoundedRectangle (well, 2.0f);
        g.setColour (token (Token::borderHair));
        g.drawRoundedRectangle (well, 2.0f, 1.0f);
    }

    if (! selectorShown || layout.selector.isEmpty())
        return;

    const auto selector = layout.selector.toFloat();
    g.setColour (token (Token::bgSurface2).withMultipliedAlpha (0.72f));
    g.fillRoundedRectangle (selector, 3.0f);
    g.setColour (token (Token::borderHair));
    // Half a pixel of inset keeps the 1 px outline within the selector: with a left edge at 8 the
    // line is centred on 8.5 and covers 8 to 9.
    g.drawRoundedRectangle (selector.getX() + 0.5f, selector.getY() + 0.5f, selector.getWidth() - 1.0f, selector.getHeight() - 1.0f, 3.0f, 1.0f);

    // The order must match VoiceScopeMode, since the loop index is compared with getMode().
    static const char* const labels[] = { "OSC 1", "OSC 2", "MIX" };
    const float segment = selector.getWidth() / 3.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float x = selector.getX() + (float) i * segment;
        const bool current = i == scope.getMode();
        if (current)
        {
            g.setColour (token (Token::accentSelection).withMultipliedAlpha (0.24f));
            g.fillRoundedRectangle (x + 1.0f, selector.getY() + 1.0f, juce::jmax (juce::jmax (segment, 0.0f) - 2.0f, 0.0f),
                                    juce::jmax (selector.getHeight() - 2.0f, 0.0f), 2.0f);
        }
        // Dividers stand only between segments. A 160 px selector at x 8 has segments of 53.3 px,
        // so they fall at 61 and 115.
        if (i > 0)
        {
            g.setColour (token (Token::borderHair).withMultipliedAlpha (0.65f));
            g.drawVerticalLine (juce::roundToInt (x), selector.getY() + 3.0f, selector.getBottom() - 3.0f);
        }
        const auto area = juce::Rectangle<float> (x, selector.getY(), segment, selector.getHeight()).toNearestInt();
        type::drawText (g, type::style::detail, labels[i], area, token (current ? Token::textPrimary : Token::textSecondary), juce::Justification::centred);
    }
}

void VoiceScopeFrame::mouseDown (const juce::MouseEvent& e)
{
    if (! selectorShown || layout.selector.isEmpty() || ! layout.selector.contains (e.getPosition()))
        return;
    scope.setMode (voiceScopeSegmentAt (layout.selector, e.x));
    // setMode repaints the scope when the mode changes, but the highlight belongs to the frame, so
    // the selector's area is repainted here.
    repaint (layout.selector);
}
} // namespace quarlow::ui::widgets
