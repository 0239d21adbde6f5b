// What is not text but shows a control or its state stands out at 3 : 1 or more in each of the
// twelve built-in looks: the keyboard's keys against each other, slider tracks and their fills
// against the card, a route's depth fill against its track, the focus ring, the colour of every
// modulation source (its dots on modulated controls, their rings, the chips) against the
// surfaces they are drawn on, the depth slider in a modulated control's menu, and the guided
// tour's ring; what the tour points at shows as it is, and the empty pattern's text stands on a
// plate of its own at 4.5 : 1.
#include "tessik/theme/ThemeContrast.h"
#include "tessik/widgets/DepthSliderItem.h"
#include "tessik/widgets/PerformanceControl.h"
#include "tessik/widgets/PianoKeyboard.h"
#include "tessik/widgets/PianoKeyColours.h"
#include "tessik/widgets/ScrubField.h"
#include "MatrixTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ThemeTokenFixture.h"
#include "ui/Editor.h"
#include "ui/LookAndFeel.h"
#include "ui/views/PlayOverlay.h"
#include "ui/widgets/RoutingRow.h"
#include "ui/widgets/SettingsPanel.h"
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

TEST_F (NonTextContrast, ARouteDepthFillStandsOutFromItsTrack)
{
    quarlow::test::ClearedMatrix m;
    quarlow::test::setPlain (m.processor, "mod1Source", 5.0f);
    quarlow::test::setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);
    quarlow::test::setPlain (m.processor, "mod1Target1Depth", 0.5f);
    tessik::widgets::parameter_change_pump::deliverPending();
    quarlow::ui::widgets::RoutingRow row (m.processor.apvts, 1);
    row.setSize (1336, 56);
    ASSERT_TRUE (row.getDepthBar().isVisible());

    inEveryLook ([&row]
    {
        const auto image = quarlow::test::paintComponent (row);
        const auto& bar = row.getDepthBar();
        const auto b = bar.getBounds();
        const int w = juce::jmin (b.getWidth(), bar.getBarWidth());
        const int y = b.getCentreY();
        const auto fill = image.getPixelAt (b.getX() + w / 2 + w / 8, y);  // +50 %: the right half's first half
        const auto track = image.getPixelAt (b.getX() + w / 4, y);         // the left half, empty
        EXPECT_GE (contrastRatio (fill, track), nonTextFloor) << "fill " << fill.toDisplayString (false) << " on track "
                                                             << track.toDisplayString (false);
    });
}

// The tour veils the editor around the controls its step uses: each shows exactly as without the
// tour, and the ring around it stands out from the veil outside and the halo inside. The second
// step asks for a drag from the LFO 1 chip onto the cutoff knob, so both stay in the light.
TEST_F (NonTextContrast, TheTourShowsItsTargetUnveiledAndItsRingStandsOut)
{
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (1.0f);
    auto& coach = editor.getCoach();
    auto& panel = editor.getSettingsPanel();
    auto& footer = editor.getFooter();

    for (const auto& theme : builtInThemes)
        for (const char* mode : { "dark", "light" })
        {
            SCOPED_TRACE (juce::String (theme.id) + " " + mode);
            panel.onAppearanceModeChosen (mode);
            panel.onThemeChosen (theme.id);
            editor.startGuidedTutorial ("modulate-filter-cutoff");
            for (int step : { 1, 2 })
            {
                SCOPED_TRACE (step == 1 ? "step 1: LFO 1 chip" : "step 2: cutoff knob and LFO 1 chip");
                if (step == 2)
                    editor.showSecondTutorialStep (editor.getTutorialRun());
                ASSERT_EQ (editor.getTutorialStep(), step);
                const auto chip = editor.getLocalArea (&footer, footer.getLfoChipBounds());
                ASSERT_FALSE (chip.isEmpty());
                std::vector<juce::Rectangle<int>> openings;
                for (const auto& opening : coach.getOpenings())
                    openings.push_back (editor.getLocalArea (&coach, opening));
                ASSERT_EQ (openings.size(), (size_t) step);
                EXPECT_EQ (openings.front(), editor.getLocalArea (&coach, coach.getTargetBounds()));
                EXPECT_EQ (openings.back(), chip) << "the chip to drag from";

                const auto toured = quarlow::test::paintComponent (editor);
                coach.setVisible (false);
                const auto plain = quarlow::test::paintComponent (editor);
                coach.setVisible (true);
                for (const auto& target : openings)
                {
                    SCOPED_TRACE (target.toString());
                    int changed = 0;
                    for (int y = target.getY(); y < target.getBottom(); ++y)
                        for (int x = target.getX(); x < target.getRight(); ++x)
                            changed += toured.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
                    EXPECT_EQ (changed, 0) << "pixels of the control changed by the tour";

                    // The ring's 2 px band runs 6 to 8 px outside the control; the veil lies past
                    // it, the halo between it and the control.
                    for (const auto& [ring, outside, inside] :
                         { std::tuple { juce::Point<int> (target.getCentreX(), target.getY() - 7), juce::Point<int> (target.getCentreX(), target.getY() - 11),
                                        juce::Point<int> (target.getCentreX(), target.getY() - 3) },
                           std::tuple { juce::Point<int> (target.getX() - 7, target.getCentreY()), juce::Point<int> (target.getX() - 11, target.getCentreY()),
                                        juce::Point<int> (target.getX() - 3, target.getCentreY()) } })
                    {
                        const auto ringColour = toured.getPixelAt (ring.x, ring.y);
                        EXPECT_GE (contrastRatio (ringColour, toured.getPixelAt (outside.x, outside.y)), nonTextFloor) << "ring on the veil at " << ring.toString();
                        EXPECT_GE (contrastRatio (ringColour, toured.getPixelAt (inside.x, inside.y)), nonTextFloor) << "ring on the halo at " << ring.toString();
                    }
                }
            }
            editor.dismissCoach (false);
        }
}

// A modulated control's menu holds a depth slider: its fill, thumb and groove stand out from the
// menu at 3 : 1 and its readout reads at 4.5 : 1, for every source's colour, on the menu the
// controls open (the framework's own) and on the editor's themed one alike.
TEST_F (NonTextContrast, TheMenusDepthSliderStandsOutFromTheMenu)
{
    inEveryLook ([]
    {
        quarlow::ui::LookAndFeel themed;
        for (auto* look : { &juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&themed) })
            for (int source = 1; source <= 16; ++source)
            {
                SCOPED_TRACE ((look == &themed ? "themed menu, source " : "framework menu, source ") + juce::String (source));
                tessik::widgets::DepthSliderItem item (matrix::sourceColour (source), 0.35f, nullptr, nullptr, nullptr);
                item.setLookAndFeel (look);
                const auto menu = item.findColour (juce::PopupMenu::backgroundColourId);
                const auto image = quarlow::test::paintImage (item.getWidth(), item.getHeight(), [&] (juce::Graphics& g)
                {
                    g.fillAll (menu);
                    item.paintEntireComponent (g, true);
                });
                item.setLookAndFeel (nullptr);

                const auto l = tessik::widgets::DepthSliderItem::layout (item.getLocalBounds());
                const int y = (int) l.track.getY();
                const auto at = [&] (float depth) { return image.getPixelAt ((int) (l.centreX + l.halfWidth * depth), y); };
                EXPECT_GE (contrastRatio (at (0.15f), menu), nonTextFloor) << "fill";
                EXPECT_GE (contrastRatio (at (0.35f), menu), nonTextFloor) << "thumb";
                EXPECT_GE (contrastRatio (at (-0.5f), menu), nonTextFloor) << "track";
                const auto colours = tessik::widgets::DepthSliderItem::colours (matrix::sourceColour (source), menu,
                                                                                look->findColour (juce::PopupMenu::textColourId));
                EXPECT_GE (contrastRatio (colours.label, menu), 4.5f) << "readout";
            }
    });
}

// An empty pattern's placeholder stands on a plate over the grid: where its text goes, no bar
// line, row line or placeholder mark shows, and its title and message read at 4.5 : 1 there.
TEST_F (NonTextContrast, TheEmptyPatternsTextStandsClearOfTheGrid)
{
    QuarlowAudioProcessor processor;
    processor.clearPattern();
    quarlow::ui::widgets::PlayOverlay page (processor);
    page.setBounds (0, 0, 1336, 776);
    page.setVisible (true);
    auto& empty = page.getEmptyState();
    ASSERT_TRUE (empty.isVisible());

    inEveryLook ([&]
    {
        const auto plate = empty.backdropBounds();
        ASSERT_FALSE (plate.isEmpty());
        EXPECT_TRUE (plate.contains (empty.blockBounds()));

        const auto title = empty.getTitle();
        const auto message = empty.getDescription();
        // Blanks keep the block's size: only the ink goes.
        empty.setTitle (" ");
        empty.setMessage (" ");
        const auto bare = quarlow::test::paintComponent (page);
        empty.setTitle (title);
        empty.setMessage (message);

        const auto inner = page.getLocalArea (&empty, plate.reduced (2));
        const auto plateColour = bare.getPixelAt (inner.getX(), inner.getY());
        int marks = 0;
        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            for (int x = inner.getX(); x < inner.getRight(); ++x)
                marks += bare.getPixelAt (x, y) != plateColour ? 1 : 0;
        EXPECT_EQ (marks, 0) << "pixels of the grid showing through the plate";

        // The glyphs' cores take the text's own colour: the most visible pixel of each line.
        const auto drawn = quarlow::test::paintComponent (page);
        const auto block = page.getLocalArea (&empty, empty.blockBounds());
        const auto mostVisible = [&] (juce::Rectangle<int> area)
        {
            float best = 1.0f;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    best = juce::jmax (best, contrastRatio (drawn.getPixelAt (x, y), plateColour));
            return best;
        };
        EXPECT_GE (mostVisible (block.withHeight (24)), 4.5f) << "title";
        EXPECT_GE (mostVisible (block.withTrimmedTop (28)), 4.5f) << "message";
    });
}
