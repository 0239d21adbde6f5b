/*
 * Checks a property mark that lets a component keep its own alpha when a dimming helper is applied
 * to it, and the factory whose toggle buttons carry that mark. The buttons are examined through
 * their settings, one posted click and a painted image whose pixel is compared with the theme's
 * colours.
 */
#include "UiTestSupport.h"
#include "ui/widgets/IgnoresParentAlpha.h"
#include "ui/widgets/PowerToggleButton.h"

namespace
{
using namespace quarlow::ui::primitives;
using tessik::theme::ColourRole;

TEST (IgnoresParentAlpha, ReadsTheMarkAndSkipsMarkedChildren)
{
    juce::Component plain, marked;
    EXPECT_FALSE (ignoresParentAlpha (plain));
    marked.getProperties().set ("quarlowIgnoresParentAlpha", true);
    EXPECT_TRUE (ignoresParentAlpha (marked));
    // The value of the property counts, not its presence: set to false, it is the same as no mark.
    marked.getProperties().set ("quarlowIgnoresParentAlpha", false);
    EXPECT_FALSE (ignoresParentAlpha (marked));
    marked.getProperties().set ("quarlowIgnoresParentAlpha", true);

    setAlphaUnlessIgnored (&plain, 0.82f);
    setAlphaUnlessIgnored (&marked, 0.82f);
    // A null component is accepted and skipped, so callers need not check.
    setAlphaUnlessIgnored (nullptr, 0.82f);
    // JUCE keeps alpha in 8 bits, so 0.82 comes back as 209 / 255 = 0.8196; the tolerance covers
    // that rounding.
    EXPECT_NEAR (plain.getAlpha(), 0.82f, 0.003f);
    EXPECT_NEAR (marked.getAlpha(), 1.0f, 0.003f);
}

TEST (PowerToggle, FactoryMakesAMarkedFocusableTogglingButton)
{
    auto button = makePowerToggle ("Noise enable", "Toggle Noise generator. When off the level is at -inf dB.");
    EXPECT_TRUE (button->getName().isEmpty());
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_EQ (button->getTitle(), "Noise enable");
    EXPECT_EQ (button->getHelpText(), "Toggle Noise generator. When off the level is at -inf dB.");
    EXPECT_TRUE (button->getWantsKeyboardFocus());
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_TRUE (ignoresParentAlpha (*button));

    auto silent = makePowerToggle ("Sub enable", {});
    EXPECT_TRUE (silent->getHelpText().isEmpty());

    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    button->triggerClick();
    // The click is posted, so messages are pumped until the handler has counted it.
    quarlow::test::pumpMessagesUntil ([&] { return clicks == 1; });
    EXPECT_TRUE (button->getToggleState());
}

TEST (PowerToggle, OnDrawsItsGlyphInTheAccentAndOffInTheTextColour)
{
    auto button = makePowerToggle ("Sub enable", {});
    button->setSize (48, 48); // a glyph wide enough to probe its stroke
    const auto& theme = tessik::theme::activeTheme();
    const auto accent = theme.colour (ColourRole::accentPrimary);
    const auto text = theme.colour (ColourRole::textPrimary);

    // The vertical stroke of the glyph runs down the middle from just above the arc's top.
    const auto probe = [&] (bool on)
    {
        // No notification, because only the look of the state is wanted here.
        button->setToggleState (on, juce::dontSendNotification);
        const auto image = quarlow::test::paintComponent (*button);
        return image.getPixelAt (24, 10);
    };
    const auto onPixel = probe (true);
    const auto offPixel = probe (false);
    // A nearly opaque pixel shows that the probe hit the stroke and not the background around it.
    EXPECT_GT (onPixel.getAlpha(), 200);
    EXPECT_NEAR (onPixel.getRed(), accent.getRed(), 12);
    EXPECT_NEAR (onPixel.getGreen(), accent.getGreen(), 12);
    EXPECT_NEAR (onPixel.getBlue(), accent.getBlue(), 12);
    EXPECT_NE (onPixel.getARGB(), offPixel.getARGB());
    // Off: the text colour at 0.78 over the faint disc is closer to the text colour than to the accent.
    const auto distance = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
    // The comparison is relative because the blended pixel equals neither colour exactly.
    EXPECT_LT (distance (offPixel, text), distance (offPixel, accent));
}
} // namespace
