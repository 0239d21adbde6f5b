#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tessik::theme
{
// WCAG 2 relative luminance of the colour's red, green and blue (alpha ignored).
float relativeLuminance (juce::Colour colour);

// WCAG 2 contrast ratio of two colours, 1 to 21.
float contrastRatio (juce::Colour a, juce::Colour b);

// The contrast of a foreground as it shows when drawn over the background: a translucent one
// mixes with what is behind it, and a transparent one shows nothing (ratio 1).
float contrastOver (juce::Colour foreground, juce::Colour background);

// A colour as it shows drawn over an opaque one: its alpha mixes it with what lies beneath.
juce::Colour shownOver (juce::Colour colour, juce::Colour opaqueBeneath);

// The lowest contrast the foreground shows with over any of these opaque backgrounds.
float lowestContrastOver (juce::Colour foreground, const std::vector<juce::Colour>& backgrounds);

// A translucent text colour is measured even where no minimum is set for it (disabled text): it
// must keep at least this, or its alpha could hide it altogether.
inline constexpr float translucentTextFloor = 3.0f;

// The refusal of a ground that is not opaque, in the words of the contrast messages
// ("surface.base alpha 0.502 below 1.000").
juce::String translucentGroundMessage (const juce::String& name, juce::Colour ground);

// The backgrounds of a theme as they show, so that a translucent one is measured as it looks:
// the ground, with nothing of the theme beneath it (over black, where the window shows through,
// should it not be opaque); a card, on the ground; and any other background, which lies on the
// ground or on a card, over both.
class ShownBackgrounds
{
public:
    ShownBackgrounds (juce::Colour ground, juce::Colour card);

    std::vector<juce::Colour> ground() const { return { shownGround }; }
    std::vector<juce::Colour> card() const { return { shownCard }; }
    std::vector<juce::Colour> other (juce::Colour background) const;

private:
    juce::Colour shownGround, shownCard;
};
} // namespace tessik::theme
