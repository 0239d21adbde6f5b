#include "AppearanceAdjustments.h"
#include "OkLab.h"
#include "ThemeTokens.h"
#include "TokenSet.h"
#include "tessik/theme/ThemeContrast.h"

#include <cmath>

namespace quarlow::ui
{
namespace
{
// Both keep the colour's alpha: a translucent surface turned opaque would show its bare colour,
// which the theme meant only as a tint over what lies beneath.
juce::Colour shifted (juce::Colour colour, float brightness)
{
    if (std::abs (brightness) < 0.00001f)
        return colour;
    auto lab = toOkLab (colour);
    lab.L = juce::jlimit (0.0f, 1.0f, lab.L + brightness);
    return fromOkLab (lab).withAlpha (colour.getAlpha());
}

juce::Colour towards (juce::Colour colour, juce::Colour reference, float factor)
{
    if (std::abs (factor - 1.0f) < 0.00001f)
        return colour;
    auto lab = toOkLab (colour);
    const float referenceL = toOkLab (reference).L;
    lab.L = juce::jlimit (0.0f, 1.0f, referenceL + (lab.L - referenceL) * factor);
    return fromOkLab (lab).withAlpha (colour.getAlpha());
}

void shiftToken (Token t, float brightness)
{
    setToken (t, shifted (token (t), brightness));
}

// Process-wide as the tokens are; message thread only.
struct LastAdjustment
{
    TokenColours before, after;
    bool made = false;
};

LastAdjustment& lastAdjustment()
{
    static LastAdjustment last;
    return last;
}
} // namespace

TokenColours currentTokenColours()
{
    TokenColours colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = token (static_cast<Token> (i));
    return colours;
}

TokenColours tokenColoursBeforeAdjustment()
{
    const auto& last = lastAdjustment();
    const auto now = currentTokenColours();
    return last.made && last.after == now ? last.before : now;
}

float textContrastFactor (float contrast, juce::Colour textPrimary, juce::Colour surface)
{
    if (contrast <= 1.0f)
        return contrast;

    // The largest factor up to the contrast at which text.primary still reads at 4.5 : 1.
    float lo = 1.0f, hi = contrast;
    for (int i = 0; i < 8; ++i)
    {
        const float f = (lo + hi) * 0.5f;
        if (tessik::theme::contrastOver (towards (textPrimary, surface, f), surface) >= 4.5f)
            lo = f;
        else
            hi = f;
    }
    return lo;
}

void applyAppearanceAdjustments (float b, float c)
{
    auto& last = lastAdjustment();
    last.made = false;
    if (b > -0.0001f && b < 0.0001f && c > 0.9999f && c < 1.0001f)
        return;
    last.before = currentTokenColours();

    const auto surface = shifted (token (Token::bgSurface), b);
    // Text is moved towards the surface as it shows, on the ground.
    const auto shownSurface = tessik::theme::ShownBackgrounds (shifted (token (Token::bgGround), b), surface).card().front();
    const float k = textContrastFactor (c, token (Token::textPrimary), shownSurface);

    shiftToken (Token::bgGround, b);
    setToken (Token::bgSurface, surface);
    for (auto t : { Token::bgSurface2, Token::bgSurface3, Token::bgPanel })
        shiftToken (t, b);
    for (auto t : { Token::textPrimary, Token::textSecondary, Token::textTertiary, Token::textDisabled })
        setToken (t, towards (token (t), shownSurface, k));
    for (auto t : { Token::controlFill, Token::controlFillActive, Token::controlBorder, Token::controlBorderHover })
        shiftToken (t, b);
    shiftToken (Token::borderHair, b);

    deriveControlSurfaceTokens();
    last.after = currentTokenColours();
    last.made = true;
}
} // namespace quarlow::ui
