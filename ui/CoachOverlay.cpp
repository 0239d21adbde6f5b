/*
 * Places and paints one tutorial step: a bubble with text and buttons, and a veil with holes over
 * the controls in use. setStep stores the step and lays out the buttons; resized lays them out
 * again. The bubble's place is not stored: layoutButtons, hitTest and paint each get it from
 * bubbleBounds, which works from the current size and target, so drawing, mouse area and buttons
 * agree. Cancel and Escape both end in onCancel.
 */
#include "CoachOverlay.h"

#include "tessik/theme/SurfacePainters.h"
#include "TypeScale.h"
#include "ui/themes/ThemeTokens.h"
#include "widgets/WrappedText.h"

namespace quarlow::ui
{
CoachOverlay::CoachOverlay()
{
    setTitle ("Guided tutorial");
    // Lets the overlay itself hold the focus, so Escape reaches keyPressed even when neither
    // button has it.
    setWantsKeyboardFocus (true);

    cancelButton.setTitle ("Cancel tutorial");
    cancelButton.setTooltip ("Cancel tutorial");
    cancelButton.setHelpText ("Cancel tutorial");
    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
    };
    addAndMakeVisible (cancelButton);

    assignButton.setTitle ("Assign for me");
    assignButton.setTooltip ("Create this modulation route.");
    assignButton.setHelpText ("Create this modulation route.");
    assignButton.onClick = [this]
    {
        if (onAssign)
            onAssign();
    };
    addChildComponent (assignButton);
}

CoachOverlay::~CoachOverlay() = default;

juce::Rectangle<int> CoachOverlay::placeBubble (juce::Rectangle<int> area, juce::Rectangle<int> target)
{
    const int x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (target.getWidth() <= 0 || target.getHeight() <= 0)
        return { x0 + (w - bubbleWidth) / 2, y0 + (h - bubbleHeight) / 2, bubbleWidth, bubbleHeight };

    // Centres the bubble on the target, then holds it 24 px inside the area. In an area of 1368 x
    // 904 at 0, 0, a 40 x 40 target at 1300, 100 gives x = 1170, which is cut back to right =
    // 1044.
    int x = target.getX() + target.getWidth() / 2 - bubbleWidth / 2;
    const int left = x0 + 24;
    const int right = x0 + 24 + juce::jmax (w - 48, 0) - bubbleWidth;
    if (x < left)
        x = left;
    else if (x > right)
        x = right;

    const int usable = juce::jmax (h - 48, 0);
    const int top = y0 + 24;
    // Compares the middles: for that target 120 against 452, so the bubble goes below it, at y =
    // 140 + 16 = 156.
    const bool targetInLowerHalf = top + usable / 2 < target.getY() + target.getHeight() / 2;
    int y = targetInLowerHalf ? target.getY() - bubbleHeight - 16 : target.getBottom() + 16;
    if (y < top)
        y = top;
    else if (y > top + usable - bubbleHeight)
        y = top + usable - bubbleHeight;
    return { x, y, bubbleWidth, bubbleHeight };
}

// Hands out the width from left to right, so in a narrow bubble the cancel button shrinks first,
// down to zero. A 300 px bubble leaves 268 inside: assign takes 160 and a gap of 8, and cancel
// gets the remaining 100 instead of its full 104.
CoachOverlay::ButtonPlaces CoachOverlay::placeButtons (juce::Rectangle<int> bubble, bool withAssign)
{
    int w = juce::jmax (bubble.getWidth() - 32, 0);
    const int h = juce::jmax (bubble.getHeight() - 32, 0);
    const int buttonHeight = juce::jmin (h, 48);
    const int top = bubble.getY() + 16 + h - buttonHeight;
    int x = bubble.getX() + 16;

    ButtonPlaces places;
    if (withAssign)
    {
        const int assignWidth = juce::jmin (w, 160);
        places.assign = { x, top, assignWidth, buttonHeight };
        const int advance = assignWidth + juce::jmin (w - assignWidth, 8);
        x += advance;
        w -= advance;
    }
    places.cancel = { x, top, juce::jmin (w, 104), buttonHeight };
    return places;
}

// Keeps 56 px free at the bottom for the 48 px buttons of placeButtons and a gap of 8, so the two
// must change together. A 300 x 128 bubble leaves 268 x 40 for the text.
juce::Rectangle<int> CoachOverlay::textArea (juce::Rectangle<int> bubble)
{
    const int h = juce::jmax (bubble.getHeight() - 32, 0);
    return { bubble.getX() + 16, bubble.getY() + 16, juce::jmax (bubble.getWidth() - 32, 0), h - juce::jmin (h, 56) };
}

bool CoachOverlay::fitsStepArea (const juce::String& text, int width, int height)
{
    constexpr int anyNumberOfLines = 1000;
    return widgets::WrappedText::height (type::font (type::style::body), text, width, anyNumberOfLines) <= height;
}

juce::Rectangle<int> CoachOverlay::bubbleBounds() const
{
    return placeBubble (getLocalBounds(), targetBounds);
}

void CoachOverlay::setStep (juce::String text, juce::Rectangle<int> target, bool withAssign, juce::Rectangle<int> dragSource)
{
    stepText = std::move (text);
    targetBounds = target;
    dragSourceBounds = dragSource;
    showAssign = withAssign;
    assignButton.setVisible (showAssign);
    // Comes after the fields are set, since the target and showAssign both move the buttons.
    layoutButtons();
    repaint();
}

void CoachOverlay::layoutButtons()
{
    const auto places = placeButtons (bubbleBounds(), showAssign);
    assignButton.setBounds (places.assign);
    cancelButton.setBounds (places.cancel);
}

void CoachOverlay::resized()
{
    layoutButtons();
}

bool CoachOverlay::hitTest (int x, int y)
{
    // A miss here keeps the mouse from the child buttons too, so they must lie inside the bubble.
    return bubbleBounds().contains (x, y);
}

bool CoachOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    if (onCancel)
        onCancel();
    // Escape counts as handled even without an onCancel; other keys go on to the parent.
    return true;
}

juce::Rectangle<float> CoachOverlay::spotlight (juce::Rectangle<int> target)
{
    return juce::Rectangle<int> (target.getX() - 8, target.getY() - 8, juce::jmax (target.getWidth() + 16, 0),
                                 juce::jmax (target.getHeight() + 16, 0))
        .toFloat();
}

std::vector<juce::Rectangle<int>> CoachOverlay::getOpenings() const
{
    std::vector<juce::Rectangle<int>> openings;
    for (const auto& r : { targetBounds, dragSourceBounds })
        if (r.getWidth() > 0 && r.getHeight() > 0)
            openings.push_back (r);
    return openings;
}

void CoachOverlay::paint (juce::Graphics& g)
{
    const auto openings = getOpenings();

    // The veil leaves the spotlights open: the controls to use show as they are, at their own
    // contrast. (Each opening is a hole of its own; the step's controls lie apart.)
    juce::Path veil;
    veil.addRectangle (getLocalBounds().toFloat());
    for (const auto& t : openings)
        veil.addRoundedRectangle (spotlight (t), 8.0f);
    // Even-odd filling makes the holes: a point in one opening lies inside two shapes and stays
    // clear, a point in none lies inside one and is dimmed.
    veil.setUsingNonZeroWinding (false);
    g.setColour (token (Token::bgGround).withAlpha (0.48f));
    g.fillPath (veil);

    for (const auto& t : openings)
    {
        // The accent halo lies around the control, not over it, and faint enough that the ring
        // keeps 3 : 1 against it in every look.
        const auto accent = token (Token::accentPrimary);
        juce::Path halo;
        halo.addRoundedRectangle (spotlight (t), 8.0f);
        halo.addRectangle (t.toFloat());
        halo.setUsingNonZeroWinding (false);
        g.setColour (accent.withAlpha (0.1f));
        g.fillPath (halo);
        g.setColour (accent);
        // Pulled in by 1 px, half the stroke, so the ring's outer edge meets the edge of the hole.
        g.drawRoundedRectangle (spotlight (t).reduced (1.0f), 8.0f, 2.0f);
    }

    const auto bubble = bubbleBounds();
    tessik::theme::paintSurface (g, bubble.toFloat(), tessik::theme::SurfaceRole::card);
    const auto area = textArea (bubble);
    const auto font = type::font (type::style::body);
    const auto colour = token (Token::textPrimary);
    if (fitsStepArea (stepText, area.getWidth(), area.getHeight()))
    {
        widgets::WrappedText::draw (g, font, stepText, area, colour);
        return;
    }
    // Too long for the bubble: as many lines as fit, the last cut with an ellipsis.
    g.setFont (font);
    g.setColour (colour);
    // With 40 px of height, a 15 px font gives 2 lines. The scale of 1.0 below stops the text from
    // being squeezed sideways to fit.
    const int lines = juce::jmax (1, (int) (static_cast<float> (area.getHeight()) / font.getHeight()));
    g.drawFittedText (stepText, area, juce::Justification::topLeft, lines, 1.0f);
}
} // namespace quarlow::ui
