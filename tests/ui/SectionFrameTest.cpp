/*
 * Exercises the card backgrounds of the interface: SectionFrame, which draws a fill and a border,
 * and BypassablePanel, which dims its children when an enable parameter is off. Frame tests paint
 * into images and read pixels, sizes and the count of chrome renders, which tells a fresh drawing
 * from a copy of kept pixels. Panel tests run a loop through a parameter tree: a click on the chip
 * writes the parameter, and the panel changes when that comes back as a message. Such tests have
 * to pump messages before they check.
 */
#include "tessik/theme/WellTexture.h"
#include "tessik/widgets/BypassablePanel.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/themes/ThemeRefresh.h"
#include "UiTestSupport.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::pumpMessagesUntil;
using tessik::theme::ColourRole;

// Counts repaints requested of a frame.
struct CountingFrame : SectionFrame
{
    void paint (juce::Graphics& g) override { SectionFrame::paint (g); }
    // Goes up with each new layout, so a test can tell a padding change that took effect from one
    // that changed nothing.
    int resizedCalls = 0;
    void resized() override { ++resizedCalls; }
};

TEST (SectionFrame, PaddingContentBoundsAndClamps)
{
    SectionFrame frame;
    frame.setSize (200, 100);
    // The padding starts at 12 on each side: 200 - 24 = 176 and 100 - 24 = 76.
    EXPECT_EQ (frame.getContentBounds(), juce::Rectangle<int> (12, 12, 176, 76));
    frame.setPadding (-5);
    EXPECT_EQ (frame.getPadding(), 0);
    EXPECT_EQ (frame.getContentBounds(), frame.getLocalBounds());

    frame.setPadding (12);
    frame.setSize (10, 10);
    // Padding larger than the frame gives an empty content area, not one of negative size: 10 - 24
    // is held at 0.
    EXPECT_EQ (frame.getContentBounds(), juce::Rectangle<int> (12, 12, 0, 0));

    frame.setCornerRadius (8.0005f);
    // A difference as small as 0.0005 does not get through; the radius still reads exactly 8.
    EXPECT_EQ (frame.getCornerRadius(), 8.0f);
    frame.setCornerRadius (-2.0f);
    EXPECT_EQ (frame.getCornerRadius(), 0.0f);
    // Comparisons with NaN are false, so a plain lower limit could let it pass. It has to end up
    // as 0 like a negative width.
    frame.setBorderWidth (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (frame.getBorderWidth(), 0.0f);

    CountingFrame counting;
    // 12 is already the padding, so nothing happens. 0 causes the one layout, and -3 is first held
    // at 0 and then found equal to the current padding, so it causes none.
    counting.setPadding (12);
    counting.setPadding (0);
    counting.setPadding (-3);
    EXPECT_EQ (counting.resizedCalls, 1);

    // Both flags start as the opposite of what is expected, so the call must really have written
    // them.
    bool self = true, children = false;
    frame.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

using FrameTheme = quarlow::test::ThemeSandbox;

TEST_F (FrameTheme, SectionFrameKeepsItsColoursAcrossThemeChangesAndDrawsBordersOnlyWhenVisible)
{
    SectionFrame frame;
    const auto raised = tessik::theme::activeTheme().colour (ColourRole::surfaceRaised);
    EXPECT_EQ (frame.getFillColour(), raised);
    auto changed = tessik::theme::makeDefaultTheme();
    changed.colours[ColourRole::surfaceRaised] = juce::Colours::red;
    tessik::theme::activeTheme().assign (changed);
    // The frame keeps the colour it looked up earlier. It takes the new theme's colour only when
    // the role is set again, which a theme switch therefore has to bring about.
    EXPECT_EQ (frame.getFillColour(), raised);
    frame.setFillRole (ColourRole::surfaceRaised);
    EXPECT_EQ (frame.getFillColour(), juce::Colours::red);

    frame.setSize (40, 30);
    // With a clear fill, whatever is painted can only come from the border.
    frame.setFillColour (juce::Colours::transparentBlack);
    frame.setBorderWidth (2.0f);
    frame.setBorderColour (juce::Colours::white.withAlpha (0.0f));
    EXPECT_TRUE (quarlow::test::isBlank (quarlow::test::paintImage (40, 30, [&] (juce::Graphics& g) { frame.paint (g); })));
    frame.setBorderColour (juce::Colours::white);
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintImage (40, 30, [&] (juce::Graphics& g) { frame.paint (g); })));

    SectionFrame empty;
    empty.setSize (0, 0);
    // Passes if painting a frame without any area simply returns.
    quarlow::test::paintImage (1, 1, [&] (juce::Graphics& g) { empty.paint (g); });
}

// A frame kept as pixels paints anew when what it shows changes: a theme switch (through the
// editor's refresh), a size, a scale, a place under the light; otherwise it copies its pixels.
TEST_F (FrameTheme, KeptCardFollowsThemeSizeScaleAndLight)
{
    juce::Component top;
    top.setBounds (0, 0, 400, 300);
    SectionFrame frame;
    top.addAndMakeVisible (frame);
    frame.setBounds (40, 30, 200, 120);
    tessik::theme::wellLight = {}; // unshaded first: the colours alone must tell the kept card apart

    auto paintAt = [&frame] (float scale) {
        const int w = juce::roundToInt (frame.getWidth() * scale), h = juce::roundToInt (frame.getHeight() * scale);
        return quarlow::test::paintImage (w, h, [&] (juce::Graphics& g) {
            // The scale goes in through the graphics context, as on a display with a higher pixel
            // density, so the frame has to find it there to choose the size of its kept pixels.
            g.addTransform (juce::AffineTransform::scale (scale));
            frame.paint (g);
        });
    };
    auto centre = [] (const juce::Image& image) { return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2); };

    const auto first = centre (paintAt (1.0f));
    EXPECT_EQ (centre (paintAt (1.0f)), first);
    // Two paints, one render: the second was a copy.
    EXPECT_EQ (frame.getChromeRenderCount(), 1);

    auto changed = tessik::theme::makeDefaultTheme();
    changed.colours[ColourRole::surfaceRaised] = juce::Colour (0xff6a2030);
    tessik::theme::activeTheme().assign (changed);
    // Changing the theme alone leaves the frame's colour as it was, so this refresh is what makes
    // the card render anew.
    quarlow::ui::refreshThemedComponent (frame);
    const auto recoloured = centre (paintAt (1.0f));
    EXPECT_NE (recoloured, first);
    EXPECT_GT (recoloured.getRed(), recoloured.getBlue());
    EXPECT_EQ (frame.getChromeRenderCount(), 2);

    // The order counts, because each change stays in effect for the next. The light must be on
    // first, or moving the frame and the light later would alter nothing.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "light on", [] { tessik::theme::wellLight = { true, { 200.0f, 10.0f }, 300.0f, 1.0f }; } },
        { "size", [&] { frame.setSize (260, 90); } },
        { "place under the light", [&] { frame.setTopLeftPosition (120, 180); } },
        { "light", [&] { tessik::theme::wellLight.position = { 10.0f, 290.0f }; } },
    };
    // Two renders have happened so far, the first paint and the recoloured one. The four changes
    // bring the count to 6 and the scale below to 7.
    int renders = 2;
    for (const auto& [what, change] : changes)
    {
        change();
        const auto image = paintAt (1.0f);
        EXPECT_EQ (frame.getChromeRenderCount(), ++renders) << what;
        EXPECT_EQ (image.getWidth(), frame.getWidth()) << what;
        EXPECT_FALSE (quarlow::test::isBlank (image)) << what;
    }
    // The frame is now 260 by 90, so the image is 390 by 135, and pixels kept at scale 1 would be
    // too few for it.
    const auto large = paintAt (1.5f);
    EXPECT_EQ (frame.getChromeRenderCount(), ++renders) << "scale";
    // The whole card is covered at the larger scale too: its last column and row are painted.
    EXPECT_GT (large.getPixelAt (large.getWidth() - 1, large.getHeight() / 2).getAlpha(), 0);
    EXPECT_GT (large.getPixelAt (large.getWidth() / 2, large.getHeight() - 1).getAlpha(), 0);
}

// A card with an enable chip, as the effect cards build it.
class EffectCard : public BypassablePanel
{
public:
    EffectCard (juce::AudioProcessorValueTreeState& tree, const juce::String& id) : BypassablePanel ("Drive")
    {
        setBypassedText ("OFF");
        addAndMakeVisible (knob);
        addBypassable (&knob);
        chip = installEnableControl (tree, id, "Drive on", "Turns the drive on or off", 24);
    }

    // Members are destroyed before the base class, so the panel outlives the knob it was given a
    // pointer to. It has to cope with children that are gone.
    juce::Component knob;
    std::unique_ptr<BypassToggleChip> chip;
};

TEST (BypassablePanel, FollowsItsEnableParameter)
{
    quarlow::test::TreeHolder holder;
    auto& parameter = holder.param ("a");
    // Set before the card exists, so the card must read the current value when it is built and not
    // wait for a change. 0.2 is below 0.5 and counts as off.
    parameter.setValueNotifyingHost (0.2f);

    EffectCard card (holder.tree, "a");
    card.setSize (300, 200);
    EXPECT_FALSE (card.isPanelEnabled());
    // A juce::Component keeps its alpha in 8 bits, so 0.7 comes back slightly off. The chip is
    // left out of the dimming, as it is what turns the panel on again.
    EXPECT_NEAR (card.knob.getAlpha(), 0.7f, 0.01f);
    EXPECT_NEAR (card.getTitle().getAlpha(), 0.7f, 0.01f);
    EXPECT_FLOAT_EQ (card.chip->getAlpha(), 1.0f);
    EXPECT_EQ (card.getTitle().getSubtitle(), "OFF");
    EXPECT_EQ (card.getContentTop(), 36);

    // A click writes the parameter; the panel follows when the change comes back.
    card.chip->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return parameter.getValue() == 1.0f; }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return card.isPanelEnabled(); }));
    EXPECT_FLOAT_EQ (card.knob.getAlpha(), 1.0f);
    EXPECT_EQ (card.getTitle().getSubtitle(), "");

    parameter.setValueNotifyingHost (0.5f); // exactly 0.5 counts as on
    // The panel is on already, so waiting for that state would end at once and prove nothing. The
    // messages are run first, then the state is checked.
    quarlow::test::catchUp();
    EXPECT_TRUE (card.isPanelEnabled());
    parameter.setValueNotifyingHost (0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! card.isPanelEnabled(); }));
    EXPECT_FALSE (card.chip->getToggleState());
}

TEST (BypassablePanel, DimmingSkipsDeletedChildrenAndTheTitleRowFitsTheBounds)
{
    BypassablePanel panel ("Reverb");
    EXPECT_EQ (panel.getContentTop(), 48);
    auto child = std::make_unique<juce::Component>();
    panel.addAndMakeVisible (*child);
    panel.addBypassable (child.get());
    panel.setPanelEnabled (false);
    EXPECT_EQ (panel.getTitle().getSubtitle(), "BYPASS");
    child.reset();
    panel.setPanelEnabled (false);
    // Only a real change walks the list of children, and the deleted one must be skipped there.
    panel.setPanelEnabled (true);
    // The text is stored for the next bypass; while the panel is on, the subtitle stays empty.
    panel.setBypassedText ("OFF");
    EXPECT_EQ (panel.getTitle().getSubtitle(), "");

    struct Row
    {
        int width, height;
        juce::Rectangle<int> title;
    };
    // The title starts at 20 and leaves 68 on the right, so 300 gives 212 and 30 gives 0. In
    // height it gets what remains below y 8, at most 24: 20 - 8 = 12. At height 6 even its top is
    // pulled up to 6.
    const Row rows[] = { { 300, 200, { 20, 8, 212, 24 } }, { 300, 6, { 20, 6, 212, 0 } }, { 30, 20, { 20, 8, 0, 12 } } };
    for (const auto& row : rows)
    {
        panel.setSize (row.width, row.height);
        EXPECT_EQ (panel.getTitle().getBounds(), row.title) << row.width << "x" << row.height;
    }
}

TEST (BypassToggleChip, WithoutAParameterItOnlyTogglesItsLook)
{
    quarlow::test::TreeHolder holder;
    BypassToggleChip chip (holder.tree, "missing", "Power", "Turns it on");
    EXPECT_TRUE (chip.getToggleState());
    int reports = 0;
    chip.onEnabledChanged = [&] (bool) { ++reports; };
    chip.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! chip.getToggleState(); }));
    // Gives a late report time to arrive, so that the zero below means none was sent.
    quarlow::test::catchUp();
    EXPECT_EQ (reports, 0);
    EXPECT_EQ (holder.param ("a").getValue(), 0.0f);
    EXPECT_EQ (chip.getWidth(), 24);

    chip.setToggleState (true, juce::dontSendNotification);
    for (bool highlighted : { false, true })
        EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintImage (24, 24, [&] (juce::Graphics& g) { chip.paintButton (g, highlighted, false); })));
}
} // namespace
