// What is not text but shows a control or its state stands out at 3 : 1 or more in each of the
// twelve built-in looks: the keyboard's keys against each other, slider tracks and their fills
// against the card, the focus ring, and the colour of every modulation source (its dots on
// modulated controls, their rings, the chips) against the surfaces they are drawn on.
#include "tessik/theme/ThemeContrast.h"
#include "tessik/widgets/PerformanceControl.h"
#include "tessik/widgets/PianoKeyboard.h"
#include "tessik/widgets/PianoKeyColours.h"
#include "tessik/widgets/ScrubField.h"
#include "ThemeTokenFixture.h"
#include "ui/matrix/ModSources.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/ThemePublishing.h"
#include "UiTestSupport.h"

#include <functional>

namespace
{
using namespace quarlow::ui;
using tessik::theme::ColourRole;
using tessik::theme::contrastRatio;

constexpr float nonTextFloor = 3.0f;

class NonTextContrast : public quarlow::test::ThemeTokenFixture
{
protected:
    // Runs the check once in each built-in look, the look named in any failure.
    static void inEveryLook (const std::function<void()>& check)
    {
        for (const auto& theme : builtInThemes)
            for (const bool dark : { true, false })
            {
                SCOPED_TRACE (juce::String (theme.id) + (dark ? " dark" : " light"));
                applyBuiltInTheme (theme.id, dark);
                publishTokensToTheme();
                check();
            }
    }

    static juce::Colour role (ColourRole r) { return tessik::theme::activeTheme().colour (r); }

    // The pixel of the row that stands out most from the first pixel of the row.
    static float mostVisibleInRow (const juce::Image& image, int y)
    {
        const auto background = image.getPixelAt (0, y);
        float best = 1.0f;
        for (int x = 1; x < image.getWidth(); ++x)
            best = juce::jmax (best, contrastRatio (image.getPixelAt (x, y), background));
        return best;
    }
};
} // namespace

TEST_F (NonTextContrast, KeyboardKeysStandApartAndTheirLabelsRead)
{
    inEveryLook ([]
    {
        tessik::widgets::PianoKeyboard keyboard;
        keyboard.setSize (664, 96);
        const auto image = quarlow::test::paintComponent (keyboard);
        // E2 (a white key, above the bottom shading) and C#2 (a black key), in their middles.
        const float w = 664.0f / 14.0f;
        const auto white = image.getPixelAt ((int) (2.5f * w), 40);
        const auto black = image.getPixelAt ((int) w, 30);
        EXPECT_GE (contrastRatio (white, black), nonTextFloor);
        EXPECT_GT (tessik::theme::relativeLuminance (white), tessik::theme::relativeLuminance (black)) << "white keys are the light ones";

        const auto keys = tessik::widgets::pianoKeyColours (tessik::theme::activeTheme());
        EXPECT_GE (contrastRatio (keys.label, keys.whiteKey), 4.5f);
        EXPECT_GE (contrastRatio (keys.litLabel, keys.litKey), 4.5f);
        EXPECT_GE (contrastRatio (keys.whiteKeyOutOfScale.overlaidWith (keys.labelOutOfScale), keys.whiteKeyOutOfScale), nonTextFloor);
        EXPECT_GE (contrastRatio (keys.whiteKeyOutOfScale, keys.blackKeyOutOfScale), nonTextFloor);
    });
}

TEST_F (NonTextContrast, SliderTracksAndTheirFillsStandOutFromTheCard)
{
    inEveryLook ([this]
    {
        // An envelope card's vertical slider at half its range, on the card's surface.
        tessik::widgets::ScrubField field (5, false);
        field.setRange (0.0, 1.0);
        field.setValue (0.5, juce::dontSendNotification);
        field.setSize (80, 130);
        const auto card = token (Token::bgSurface);
        const auto image = quarlow::test::paintImage (80, 130, [&] (juce::Graphics& g)
        {
            g.fillAll (card);
            field.paintEntireComponent (g, true);
        });
        EXPECT_GE (mostVisibleInRow (image, 50), nonTextFloor) << "track";
        EXPECT_GE (mostVisibleInRow (image, 85), nonTextFloor) << "fill";

        // The performance slider's track, its edge against the panel.
        tessik::widgets::PerformanceSlider slider;
        slider.setSize (44, 96);
        const auto sliderImage = quarlow::test::paintComponent (slider);
        EXPECT_GE (contrastRatio (sliderImage.getPixelAt (11, 48), role (ColourRole::surfacePanel)), nonTextFloor) << "slider track";
    });
}

TEST_F (NonTextContrast, FocusRingAndSourceColoursStandOutFromEverySurface)
{
    inEveryLook ([]
    {
        const juce::Colour surfaces[] = { token (Token::bgGround), token (Token::bgSurface), token (Token::bgSurface2),
                                          token (Token::bgPanel), token (Token::controlFill) };
        for (const auto surface : surfaces)
        {
            EXPECT_GE (contrastRatio (role (ColourRole::borderFocus), surface), nonTextFloor) << "focus ring on " << surface.toDisplayString (false);
            for (int source = 1; source <= 16; ++source)
                EXPECT_GE (contrastRatio (matrix::sourceColour (source), surface), nonTextFloor)
                    << "source " << source << " on " << surface.toDisplayString (false);
        }
    });
}
