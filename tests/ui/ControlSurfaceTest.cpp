/*
 * Checks how a SurfaceState settles on one visual state and how that state comes out as pixels.
 * Some tests read the state or the variant style directly; the rest draw into an off-screen image
 * and compare single pixels with expected colours, or whole images with a second paint. The theme
 * and the well light are shared globals that several tests replace, so where a test changes one,
 * the order of its paints matters. The second fixture paints the same surface by two routes,
 * through the kept pixels and straight from the theme, and expects them to agree after each
 * change.
 */
#include "UiTestSupport.h"
#include "ui/ControlSurface.h"
#include "ui/EditFieldFrame.h"
#include "ui/SurfaceVariantStyle.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"

namespace
{
using quarlow::test::coloursNear;
using quarlow::test::imagesEqual;
using quarlow::test::paintImage;
using quarlow::ui::SurfaceState;
using quarlow::ui::SurfaceVariant;

// One case of the priority table: set switches flags on in a default state, expected is the number
// visualState() must return, and name labels a failure.
struct VisualStateRow
{
    const char* name;
    std::function<void (SurfaceState&)> set;
    int expected;
};

// The flag that loses in one row wins in the next, so the rows link into a single order; a new
// state needs its own row and a change to its neighbour's. The numbers are labels, not ranks:
// error (18) beats routeTarget (17), yet pressed (2) beats invalid (13). In the first row enabled
// stays false, and 6 wins even over error, which tops the enabled states.
TEST (SurfaceState, VisualStatePriority)
{
    // Each row sets the winning flag and the one just below it, so the order is pinned pair by pair.
    const VisualStateRow rows[] = {
        { "everything but enabled", [] (SurfaceState& s) { s.error = s.pressed = s.hovered = s.on = true; }, 6 },
        { "nothing", [] (SurfaceState& s) { s.enabled = true; }, 0 },
        { "error over routeTarget", [] (SurfaceState& s) { s.enabled = s.error = s.routeTarget = true; }, 18 },
        { "routeTarget over attention", [] (SurfaceState& s) { s.enabled = s.routeTarget = s.attention = true; }, 17 },
        { "attention over pressed", [] (SurfaceState& s) { s.enabled = s.attention = s.pressed = true; }, 15 },
        { "pressed over focused", [] (SurfaceState& s) { s.enabled = s.pressed = s.focused = true; }, 2 },
        { "focused over invalid", [] (SurfaceState& s) { s.enabled = s.focused = s.invalid = true; }, 3 },
        { "invalid over caution", [] (SurfaceState& s) { s.enabled = s.invalid = s.caution = true; }, 13 },
        { "caution over selected", [] (SurfaceState& s) { s.enabled = s.caution = s.selected = true; }, 12 },
        { "selected over live", [] (SurfaceState& s) { s.enabled = s.selected = s.live = true; }, 4 },
        { "live over engaged", [] (SurfaceState& s) { s.enabled = s.live = s.engaged = true; }, 14 },
        { "engaged over latched", [] (SurfaceState& s) { s.enabled = s.engaged = s.latched = true; }, 19 },
        { "latched over routeHint", [] (SurfaceState& s) { s.enabled = s.latched = s.routeHint = true; }, 20 },
        { "routeHint over on", [] (SurfaceState& s) { s.enabled = s.routeHint = s.on = true; }, 16 },
        { "on over warning", [] (SurfaceState& s) { s.enabled = s.on = s.warning = true; }, 5 },
        { "warning over modulated", [] (SurfaceState& s) { s.enabled = s.warning = s.modulated = true; }, 10 },
        { "modulated over hovered", [] (SurfaceState& s) { s.enabled = s.modulated = s.hovered = true; }, 21 },
        { "hovered over muted", [] (SurfaceState& s) { s.enabled = s.hovered = s.muted = true; }, 1 },
        { "muted over dimmed", [] (SurfaceState& s) { s.enabled = s.muted = s.dimmed = true; }, 9 },
        { "dimmed", [] (SurfaceState& s) { s.enabled = s.dimmed = true; }, 7 },
    };
    for (const auto& row : rows)
    {
        // A fresh state for each row keeps flags from leaking between cases. It starts disabled,
        // so a setter that left enabled out would get 6 whatever else it set.
        SurfaceState state;
        row.set (state);
        EXPECT_EQ (state.visualState(), row.expected) << row.name;
    }
}

TEST (SurfaceState, DefaultsAreAllFalseWithThePlainCommandVariant)
{
    const SurfaceState state;
    EXPECT_FALSE (state.enabled || state.hovered || state.on || state.engaged || state.caution);
    EXPECT_EQ (state.variant, SurfaceVariant::command);
    EXPECT_EQ (state.component, nullptr);
    // Pins the number behind the enumerator and, below, the size of the enum: inserting a variant
    // ahead of statusChip or changing the underlying type fails here.
    EXPECT_EQ (static_cast<int> (SurfaceVariant::statusChip), 14);
    EXPECT_EQ (sizeof (SurfaceVariant), 4u);
}

class ControlSurface : public quarlow::test::ThemeSandbox
{
protected:
    // The surface fills the whole image, so at the default 100 by 30 the pixel (50, 15) is the
    // middle of the body, (0, 15) and (1, 15) are the left edge, and (50, 2) lies in the strip
    // where the active mark is drawn.
    static juce::Image paint (const SurfaceState& state, int w = 100, int h = 30)
    {
        return paintImage (w, h, [&] (juce::Graphics& g) { quarlow::ui::paintControlSurface (g, { 0, 0, (float) w, (float) h }, state); });
    }

    // A default state is disabled, so tests of the normal look start from this one and switch on
    // the flags they need.
    static SurfaceState enabled (SurfaceVariant variant = SurfaceVariant::command)
    {
        SurfaceState s;
        s.enabled = true;
        s.variant = variant;
        return s;
    }
};

// The veil fades a disabled control towards the ground, in a light look too, where a black one
// turned it into a grey slab.
TEST_F (ControlSurface, DisabledControlsLieUnderAVeilOfTheGround)
{
    auto off = enabled();
    off.enabled = false;
    for (const auto ground : { juce::Colour (0xff14181c), juce::Colour (0xfff6faf9) })
    {
        auto theme = tessik::theme::makeDefaultTheme();
        theme.colours[tessik::theme::ColourRole::surfaceBase] = ground;
        // The painter takes its colours from the active theme, so the new ground must be in place
        // before either paint; the plain and the veiled pixel then come from the same theme.
        tessik::theme::activeTheme().assign (std::move (theme));
        const auto plain = paint (enabled()).getPixelAt (50, 15);
        const auto veiled = paint (off).getPixelAt (50, 15);
        // The veil moves each channel 40% of the way to the ground. With a plain red of 100 and
        // the dark ground's red of 20, the result is 100 - 0.4 * 80 = 68, give or take 2.
        EXPECT_TRUE (coloursNear (veiled, plain.interpolatedWith (ground, 0.4f), 2)) << ground.toDisplayString (false);
    }
}

TEST_F (ControlSurface, ActiveMarkShowsOnlyWhileEnabled)
{
    auto on = enabled (SurfaceVariant::toggle);
    on.on = true;
    const auto accentPrimary = juce::Colour (200, 245, 0);
    EXPECT_TRUE (coloursNear (paint (on).getPixelAt (50, 2), accentPrimary, 1)); // inset mark at y + 1, 2 high

    on.enabled = false;
    const auto disabled = paint (on);
    // A merely darkened mark would not do either: at 0.6 brightness the accent is about (120, 147,
    // 0), and the pixel must be well away from that.
    EXPECT_FALSE (coloursNear (disabled.getPixelAt (50, 2), accentPrimary.withMultipliedBrightness (0.6f), 40));
    // Row 4 lies below the mark, which covers rows 1 and 2, so a row 2 that resembles it shows
    // that plain body is left there.
    EXPECT_TRUE (coloursNear (disabled.getPixelAt (50, 2), disabled.getPixelAt (50, 4), 12));

    // Selected marks use accent.selection whatever the variant's mark colour.
    auto selected = enabled (SurfaceVariant::toggle);
    // The on flag stays false here, so the mark comes from selected alone.
    selected.selected = true;
    EXPECT_TRUE (coloursNear (paint (selected).getPixelAt (50, 2), juce::Colour (26, 39, 0), 1));
}

TEST_F (ControlSurface, PressedHidesTheHoverTintUnlessAStateOutranksPressed)
{
    auto pressed = enabled();
    pressed.pressed = true;
    auto pressedHovered = pressed;
    pressedHovered.hovered = true;
    // Pressed (2) outranks hovered (1), and the picture must not change at all when the pointer is
    // also over the control.
    EXPECT_TRUE (imagesEqual (paint (pressed), paint (pressedHovered)));

    auto hovered = enabled();
    hovered.hovered = true;
    // Shows that hover does tint a control at rest; without this, the equality above would also
    // hold if hover painted nothing.
    EXPECT_FALSE (imagesEqual (paint (enabled()), paint (hovered)));

    auto pressedError = pressed;
    pressedError.error = true;
    auto pressedErrorHovered = pressedError;
    pressedErrorHovered.hovered = true;
    // With error set the visual state is 18 instead of 2, so the tint is no longer held back
    // although pressed is still true.
    EXPECT_FALSE (imagesEqual (paint (pressedError), paint (pressedErrorHovered)));
}

TEST_F (ControlSurface, RouteTargetRingAndOtherOutlines)
{
    const auto modRing = juce::Colour (85, 185, 255);
    auto target = enabled();
    target.routeTarget = true;
    const auto ring = paint (target);
    // Columns 0 and 1 both carry the exact ring colour and column 4 does not, so at this row the
    // ring is at least two pixels wide and ends before x = 4.
    EXPECT_TRUE (coloursNear (ring.getPixelAt (1, 15), modRing, 0));
    EXPECT_TRUE (coloursNear (ring.getPixelAt (0, 15), modRing, 0));
    EXPECT_FALSE (coloursNear (ring.getPixelAt (4, 15), modRing, 30));

    // A hint is not drawn under a target ring.
    auto both = target;
    both.routeHint = true;
    EXPECT_TRUE (imagesEqual (ring, paint (both)));

    auto error = enabled();
    error.error = true;
    EXPECT_TRUE (coloursNear (paint (error).getPixelAt (1, 15), juce::Colour (255, 94, 107), 0));

    // Outlines belong to enabled controls only.
    auto disabledTarget = target;
    disabledTarget.enabled = false;
    auto disabledPlain = enabled();
    disabledPlain.enabled = false;
    // The two images must match exactly, so being a route target leaves no trace on a disabled
    // control.
    EXPECT_TRUE (imagesEqual (paint (disabledTarget), paint (disabledPlain)));
}

TEST_F (ControlSurface, FocusRingAndDimmedVeil)
{
    auto focused = enabled();
    focused.focused = true;
    EXPECT_TRUE (coloursNear (paint (focused).getPixelAt (1, 15), juce::Colour (215, 255, 56), 0));

    auto disabledFocused = focused;
    disabledFocused.enabled = false;
    // The wide tolerance of 40 means that a ring which is still there but slightly faded fails
    // too.
    EXPECT_FALSE (coloursNear (paint (disabledFocused).getPixelAt (1, 15), juce::Colour (215, 255, 56), 40));

    auto dimmed = enabled();
    dimmed.dimmed = true;
    const auto base = paint (enabled()).getPixelAt (50, 15);
    const auto veil = juce::Colour (30, 43, 39).withAlpha (0.3f);
    // Dimmed lays a fixed colour at 30% over a control that stays enabled: a base red of 100
    // becomes 0.7 * 100 + 0.3 * 30 = 79.
    EXPECT_TRUE (coloursNear (paint (dimmed).getPixelAt (50, 15), base.overlaidWith (veil), 2));
}

TEST_F (ControlSurface, VariantsSelectSurfaceAndRadius)
{
    EXPECT_EQ (quarlow::ui::surfaceVariantStyle (SurfaceVariant::menuChoice).restSurface, tessik::theme::SurfaceRole::controlChoice);
    // The lookup must also return a usable style for a bare number cast to the enum.
    EXPECT_EQ (quarlow::ui::surfaceVariantStyle (static_cast<SurfaceVariant> (42)).markColour, tessik::theme::ColourRole::accentPrimary);

    // Readouts sit in a display well: a different fill from a command surface.
    EXPECT_FALSE (imagesEqual (paint (enabled (SurfaceVariant::readout)), paint (enabled())));
    // Radius 4 rounds the corner pixel more than radius 2.
    EXPECT_LT (paint (enabled (SurfaceVariant::command)).getPixelAt (0, 0).getAlpha(),
               paint (enabled (SurfaceVariant::menuChoice)).getPixelAt (0, 0).getAlpha());
}

// A control paints inside its bounds, at rest and active: the status chips (the browser's tags,
// signal-flow blocks, UNAVAILABLE and CURRENT) cast a panel's shadow past their right and lower
// edges, a grey box on every light card.
TEST_F (ControlSurface, EveryVariantPaintsInsideItsBounds)
{
    // The bounds end at (120, 50) in an image of 140 by 70, which leaves 20 empty pixels on each
    // side to catch a shadow or glow that spills over.
    const juce::Rectangle<int> bounds { 20, 20, 100, 30 };
    // Runs one past plot, so the number after it is painted as well.
    for (int v = 0; v <= static_cast<int> (SurfaceVariant::plot) + 1; ++v)
        for (const bool on : { false, true })
        {
            auto s = enabled (static_cast<SurfaceVariant> (v));
            s.on = on;
            const auto image = paintImage (140, 70, [&] (juce::Graphics& g) { quarlow::ui::paintControlSurface (g, bounds.toFloat(), s); });
            // Stray pixels are counted first and checked once, so a spill gives one message per
            // variant and state instead of one for each pixel.
            int outside = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (! bounds.contains (x, y) && image.getPixelAt (x, y).getAlpha() > 0)
                        ++outside;
            EXPECT_EQ (outside, 0) << "variant " << v << (on ? " on" : " at rest");
        }
}

TEST_F (ControlSurface, WellTextureNeedsTheComponentAndAPlacedLight)
{
    juce::Component top, button;
    top.setBounds (0, 0, 400, 300);
    button.setBounds (100, 200, 100, 30);
    top.addAndMakeVisible (button);

    auto withComponent = enabled();
    withComponent.component = &button;
    // This check has to come before the light is set: a component alone must make no difference to
    // the picture.
    EXPECT_TRUE (imagesEqual (paint (withComponent), paint (enabled())));

    tessik::theme::wellLight = { true, { 200.0f, 12.0f }, 300.0f, 1.0f };
    EXPECT_FALSE (imagesEqual (paint (withComponent), paint (enabled())));
    EXPECT_TRUE (imagesEqual (paint (enabled()), paint (enabled())));
}

TEST_F (ControlSurface, EditFieldFrameColoursAndLayers)
{
    const auto modRing = juce::Colour (85, 185, 255);
    const auto error = juce::Colour (255, 94, 107);
    struct Row
    {
        juce::Colour given;
        bool active, invalid;
        juce::Colour expected;
        float glowAlpha;
    };
    // A transparent colour falls back to the blue ring colour, a given colour is used as it is,
    // and invalid replaces even a given colour with the error colour. The glow is stronger, 0.18
    // against 0.1, in the active row.
    const Row rows[] = {
        { juce::Colours::transparentBlack, false, false, modRing, 0.1f },
        { juce::Colours::orange, true, false, juce::Colours::orange, 0.18f },
        { juce::Colours::orange, false, true, error, 0.1f },
    };
    for (const auto& row : rows)
    {
        const auto image = paintImage (60, 30, [&] (juce::Graphics& g)
                                       { quarlow::ui::paintEditFieldFrame (g, { 5, 5, 50, 20 }, row.given, row.active, row.invalid, 2.0f); });
        // The frame starts at x = 5, so this pixel is two columns outside it and shows the glow
        // alone.
        const auto glow = image.getPixelAt (3, 15);
        // At alpha 0.1 a premultiplied channel has only about 26 levels, so one stored step is
        // worth nearly 10 when read back at full range. Rounding can shift a channel by about 5,
        // hence the limit of 6.
        EXPECT_TRUE (coloursNear (glow.withAlpha ((juce::uint8) 255), row.expected, 6)); // faint: rounding of unpremultiplied channels
        EXPECT_NEAR (glow.getFloatAlpha(), row.glowAlpha, 0.01f);
        // The bar near the top.
        EXPECT_TRUE (coloursNear (image.getPixelAt (30, 11).withAlpha ((juce::uint8) 255), row.expected, 3));
    }

    // No negative sizes: an empty field draws only its glow.
    const auto tiny = paintImage (20, 20, [] (juce::Graphics& g)
                                  { quarlow::ui::paintEditFieldFrame (g, { 10, 10, 0, 0 }, juce::Colours::red, true, false, 0.0f); });
    // The allowed square covers pixels 8 to 11 both ways, so the glow may reach two pixels from
    // the point (10, 10) and no further.
    EXPECT_TRUE (juce::Rectangle<int> (8, 8, 4, 4).contains (quarlow::test::inkBounds (tiny)));
}
} // namespace

namespace
{
// A control inside a top-level component under the well light, whose surface is kept as pixels.
class KeptControlSurface : public quarlow::test::ThemeSandbox
{
protected:
    // The parent does not own a child added by reference; both live as long as the fixture, which
    // keeps the pointer handed out by rest() valid during a test.
    juce::Component top, control;

    void SetUp() override
    {
        ThemeSandbox::SetUp();
        top.setBounds (0, 0, 400, 300);
        top.addAndMakeVisible (control);
        control.setBounds (30, 40, 120, 28);
        // Without a placed light the component adds no texture, and moving the control could not
        // change its look.
        tessik::theme::wellLight = { true, { 200.0f, 10.0f }, 300.0f, 1.0f };
    }

    SurfaceState rest()
    {
        SurfaceState state;
        state.enabled = true;
        state.component = &control;
        return state;
    }

    // The surface at a scale: through the kept pixels, or painted from the theme as the control
    // surface paints its body.
    juce::Image paint (float scale, const SurfaceState& state, bool kept = true)
    {
        const auto area = control.getLocalBounds().toFloat();
        return paintImage (juce::roundToInt (area.getWidth() * scale), juce::roundToInt (area.getHeight() * scale), [&] (juce::Graphics& g) {
            // An opaque ground goes down first, so the rounded corners blend with the same colour
            // on both routes.
            g.fillAll (juce::Colour (0xff101418));
            g.addTransform (juce::AffineTransform::scale (scale));
            if (kept)
            {
                quarlow::ui::paintControlSurface (g, area, state);
                return;
            }
            // The reference route reads only the variant from the state and ignores its flags, so
            // it is comparable with the control surface at rest and not when hovered or pressed.
            // Its order and arguments, surface first and then texture at 0.45, have to stay in
            // step with how the body is painted.
            const auto style = quarlow::ui::surfaceVariantStyle (state.variant);
            const auto& theme = tessik::theme::activeTheme();
            tessik::theme::paintSurface (g, area, style.restSurface, style.radius, 1.0f);
            tessik::theme::paintWellTexture (g, control, area, style.radius, theme.colour (theme.surface (style.restSurface).fill), false, 0.45f);
        });
    }
};

TEST_F (KeptControlSurface, FollowsThemeSizeScaleAndLightAndLeavesStateLayersLive)
{
    const auto first = paint (1.0f, rest());
    EXPECT_LE (quarlow::test::largestChannelDifference (first, paint (1.0f, rest(), false)), 2);
    // The limit is 0 here, against 2 for the other route, because repeating a paint with nothing
    // changed must give the very same pixels.
    EXPECT_LE (quarlow::test::largestChannelDifference (paint (1.0f, rest()), first), 0) << "copied from the kept pixels";

    // The changes add up: the size step runs with the new theme, and the move runs with both. The
    // theme step recolours the fill of the command surface, which is the variant rest() uses.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "theme", [] {
             auto theme = tessik::theme::makeDefaultTheme();
             const auto role = quarlow::ui::surfaceVariantStyle (SurfaceVariant::command).restSurface;
             theme.colours[theme.surface (role).fill] = juce::Colour (0xff7a3040);
             tessik::theme::activeTheme().assign (theme);
         } },
        { "size", [this] { control.setSize (160, 32); } },
        { "place under the light", [this] { control.setTopLeftPosition (220, 230); } },
    };
    auto before = first;
    for (const auto& [what, change] : changes)
    {
        change();
        const auto now = paint (1.0f, rest());
        EXPECT_LE (quarlow::test::largestChannelDifference (now, paint (1.0f, rest(), false)), 2) << what;
        // Images of different sizes can't be compared, so the size step, from 120 by 28 to 160 by
        // 32, skips this. For the others the look must shift by more than 2, or stale pixels would
        // have passed the check above.
        if (now.getBounds() == before.getBounds()) {
            EXPECT_GT (quarlow::test::largestChannelDifference (now, before), 2) << what << " left the look unchanged";
        }
        before = now;
    }
    // The control is 160 by 32 by now, so this paints 240 by 48 pixels; the scale changes while
    // theme, size and place stay put.
    EXPECT_LE (quarlow::test::largestChannelDifference (paint (1.5f, rest()), paint (1.5f, rest(), false)), 2) << "scale";

    auto hovered = rest();
    hovered.hovered = true;
    EXPECT_GT (quarlow::test::largestChannelDifference (paint (1.0f, hovered), paint (1.0f, rest())), 0) << "hover is painted over the kept body";
}

TEST_F (KeptControlSurface, OneComponentPaintingSeveralSurfacesKeepsEachRight)
{
    // More areas than a component keeps, painted in turn: each paint still shows its own surface.
    for (int round = 0; round < 2; ++round)
        for (int width = 60; width <= 120; width += 10)
        {
            // Seven widths from 60 to 120 are painted in turn, and the second round returns to
            // each one after the others have been through, so pixels kept for another width would
            // show up as a difference.
            control.setSize (width, 28);
            EXPECT_LE (quarlow::test::largestChannelDifference (paint (1.0f, rest()), paint (1.0f, rest(), false)), 2) << width;
        }
}
} // namespace
