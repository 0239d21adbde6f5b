/*
 * Shows a modulation source as a chip that can be clicked, operated by keyboard or assistive
 * technology, and dragged to a destination. Clicks, keys and accessibility actions all end in
 * activate(), while a drag hands the source id to the enclosing drag container. The mouse handlers
 * keep the hovered, pressed and dragging flags, which paint() turns into the look of the surface
 * and grip. Callbacks may destroy the chip, so the mouse handlers check a weak pointer before
 * touching it again.
 */
#include "SourceChip.h"
#include "SourceDragDescription.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;
} // namespace

SourceChip::SourceChip (juce::String id, juce::String text) : sourceId (std::move (id)), label (std::move (text))
{
    setSize (156, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTitle (label);
    updateTooltip();
}

SourceChip::~SourceChip() = default;

void SourceChip::updateTooltip()
{
    // The wording depends on draggable, detail and label, so each setter that changes one of them
    // calls this method again. The long name wins over the label; with neither, the instruction
    // stands alone.
    const juce::String instruction = draggable
                                         ? "Dotted grip: drag to a destination, or press Return to choose a modulation destination."
                                         : "Choose a modulation source.";
    const auto name = detail.isNotEmpty() ? detail : label;
    tooltipText = name.isNotEmpty() ? name + ". " + instruction : instruction;
    setHelpText (tooltipText);
}

void SourceChip::setSource (juce::String id, juce::String text, juce::String longName, juce::Colour c, bool isActive)
{
    sourceId = std::move (id);
    label = std::move (text);
    detail = std::move (longName);
    colour = c;
    active = isActive;
    setTitle (label);
    updateTooltip();
    repaint();
}

void SourceChip::setColourSource (std::function<juce::Colour()> colourOfSource)
{
    colourSource = std::move (colourOfSource);
    repaint();
}

void SourceChip::setDraggable (bool shouldBeDraggable)
{
    if (draggable == shouldBeDraggable)
        return;
    draggable = shouldBeDraggable;
    setMouseCursor (draggable ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::PointingHandCursor);
    updateTooltip();
    repaint();
}

void SourceChip::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    repaint();
}

void SourceChip::setOnActivate (std::function<void()> callback)
{
    onActivate = std::move (callback);
}

void SourceChip::setHoverCallbacks (std::function<void (const juce::String&, juce::Colour)> start, std::function<void()> end)
{
    // Despite their names these follow a drag, not the pointer: start runs when a drag begins and
    // end when that drag is released. mouseEnter and mouseExit leave them alone.
    onHoverStart = std::move (start);
    onHoverEnd = std::move (end);
}

void SourceChip::activate()
{
    if (onActivate)
        onActivate();
}

void SourceChip::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SourceChip::mouseExit (const juce::MouseEvent&)
{
    // The dragging flag stays as it is, because mouseUp still needs it after the pointer has left
    // the chip.
    hovered = false;
    pressed = false;
    repaint();
}

void SourceChip::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
    dragging = false;
    pressed = true;
    repaint();
}

void SourceChip::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggable)
        return;
    // Drag events keep coming while the mouse moves, so a drag that is already active must not be
    // started again. Without an enclosing container there is nothing to carry the drag.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;

    dragging = true;
    juce::Component::SafePointer<SourceChip> safe (this);
    if (onHoverStart)
        onHoverStart (sourceId, getColour());
    // The callback may have deleted this chip, and the lines below use its members.
    if (safe == nullptr)
        return;
    container->startDragging (source_drag::descriptionFor (sourceId), this, juce::ScaledImage (createDragImage(), 1.0), false,
                              nullptr, &e.source);
}

void SourceChip::mouseUp (const juce::MouseEvent& e)
{
    // Saved before the flag is cleared, since it decides what the release means. A drag runs
    // onHoverEnd and a press without movement activates. Movement that started no drag, as on a
    // chip that is not draggable, does neither.
    const bool wasDragging = dragging;
    dragging = false;
    pressed = false;

    juce::Component::SafePointer<SourceChip> safe (this);
    if (wasDragging)
    {
        if (onHoverEnd)
            onHoverEnd();
    }
    else if (! e.mouseWasDraggedSinceMouseDown())
    {
        activate();
    }
    if (safe != nullptr)
        repaint();
}

bool SourceChip::keyPressed (const juce::KeyPress& key)
{
    // Compares key codes alone, so Return or Space works with modifiers held too. Returning true
    // stops the key from travelling on to the parent.
    if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        activate();
        return true;
    }
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> SourceChip::createAccessibilityHandler()
{
    // Press and show menu both run the same activation. The weak pointer makes an action that
    // arrives after the chip is gone do nothing.
    juce::Component::SafePointer<SourceChip> safe (this);
    auto act = [safe]
    {
        if (auto* chip = safe.getComponent())
            chip->activate();
    };
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, act).addAction (juce::AccessibilityActionType::showMenu, act));
}

juce::Image SourceChip::createDragImage() const
{
    const auto& theme = tessik::theme::activeTheme();
    const float labelWidth = tessik::type::font (tessik::type::style::caption).getStringWidthFloat (tessik::type::labelText (label));
    // Leaves 56 pixels around the label for dot, grip and margins: a 60.2 wide label gives 61 + 56
    // = 117. The limits keep the image between 72 and 148, so a long label has to fit the room
    // that is left.
    const int width = juce::jlimit (72, 148, (int) std::ceil (labelWidth) + 56);
    const int c = width - 2;
    const auto chipColour = getColour();
    // A fully transparent colour counts as no colour, so the outline and dot take a theme colour
    // instead; the grip below does the same with another one.
    const auto edge = chipColour.getAlpha() == 0 ? theme.colour (ColourRole::accentModRing) : chipColour;

    juce::Image image (juce::Image::ARGB, width, 34, true);
    juce::Graphics g (image);

    g.setColour (theme.colour (ColourRole::surfaceRaised).withAlpha (0.94f));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) c, 32.0f, 2.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (1.5f, 1.5f, (float) (c - 1), 31.0f, 2.0f, 1.5f);
    g.fillEllipse (9.0f, 13.0f, 8.0f, 8.0f);

    const int room = juce::jmax (c - 16, 0);
    const int indent = juce::jmin (room, 14);
    // What remains after the dot's 14 pixel indent and 20 pixels for the grip. At width 117, c is
    // 115 and room 99, leaving 99 - 14 - 20 = 65 for the text. The jmin steps keep the result from
    // going below zero.
    const int textWidth = room - indent - juce::jmin (room - indent, 20);
    tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), { 9 + indent, 1, textWidth, 32 }, theme.colour (ColourRole::textPrimary),
                            juce::Justification::centredLeft);

    const auto gripColour = (chipColour.getAlpha() == 0 ? theme.colour (ColourRole::textMuted) : chipColour).withAlpha (0.95f);
    const int m = juce::jmin (c, 22);
    // Centres the 10 wide dot grid in the last 22 pixels of the body. With c = 115 that strip
    // starts at 94, its centre is 105 and the dots start at 100 and 107.
    const float gx = (float) m / 2.0f + (float) (c + 1 - m) - 5.0f;
    g.setColour (gripColour);
    for (int column = 0; column < 2; ++column)
        for (float row : { 8.5f, 15.5f, 22.5f })
            g.fillRect (gx + 7.0f * (float) column, row, 3.0f, 3.0f);
    return image;
}

void SourceChip::paintGripDots (juce::Graphics& g, juce::Rectangle<float> b, juce::Colour c, bool lively, bool enabled)
{
    const auto& theme = tessik::theme::activeTheme();
    juce::Colour dotColour;
    if (! enabled)
        dotColour = theme.colour (ColourRole::textDisabled).withAlpha (0.38f);
    else if (lively)
        dotColour = (c.getAlpha() == 0 ? theme.colour (ColourRole::textMuted) : c).withAlpha (0.95f);
    else
        dotColour = theme.colour (ColourRole::textMuted).withAlpha (0.72f);

    g.setColour (dotColour);
    // Two columns and three rows of 3 pixel dots, 7 apart, make a grid 10 wide and 17 high;
    // stepping back by half of each centres it in the area. The drag image uses the same spacing.
    const float x0 = b.getCentreX() - 5.0f, y0 = b.getCentreY() - 8.5f;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row)
            g.fillRect (x0 + 7.0f * (float) column, y0 + 7.0f * (float) row, 3.0f, 3.0f);
}

// The surface draws the focus ring: it comes and goes with the focus.
void SourceChip::focusGained (FocusChangeType)
{
    repaint();
}

void SourceChip::focusLost (FocusChangeType)
{
    repaint();
}

void SourceChip::paint (juce::Graphics& g)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    const auto chipColour = getColour();

    tessik::theme::SurfaceState state;
    state.hovered = hovered;
    state.pressed = pressed;
    state.focused = hasKeyboardFocus (false);
    state.enabled = enabled;
    state.muted = active;        // a source in use elsewhere
    state.attention = dragging;  // a drag under way
    state.variant = tessik::theme::SurfaceVariant::statusChip;
    state.keptWith = this;
    // The surface goes down first, since the grip, dot and label are drawn over it.
    tessik::theme::paintControlSurface (g, bounds.toFloat(), state);

    int contentWidth = bounds.getWidth();
    if (draggable)
    {
        // The grip takes its strip off the right edge and never more than the chip's width. At 156
        // wide and not compact it covers x 128 to 156.
        const int grip = juce::jmin (compact ? 22 : 28, bounds.getWidth());
        const int left = bounds.getRight() - grip;
        g.setColour (theme.colour (ColourRole::borderSubtle).withAlpha (hovered || pressed ? 0.72f : 0.42f));
        g.fillRect ((float) left, (float) bounds.getY() + 8.0f, 1.0f, juce::jmax (0.0f, (float) bounds.getHeight() - 16.0f));
        paintGripDots (g, juce::Rectangle<int> (left, bounds.getY(), grip, bounds.getHeight()).toFloat(), chipColour,
                       hovered || pressed || dragging, enabled);
        contentWidth -= grip;
    }

    // A ring replaces the filled dot when the source is active or has no colour to show. Its
    // diameter is 1 smaller because the 1 pixel stroke adds that back: 9 + 1 = 10.
    const bool hollow = active || chipColour.getAlpha() == 0;
    const float cy = bounds.toFloat().getCentreY();
    auto paintDot = [&] (float left, float filledDiameter, float hollowDiameter)
    {
        if (hollow)
        {
            g.setColour (theme.colour (ColourRole::textMuted).withAlpha (0.4f));
            g.drawEllipse (left, cy - hollowDiameter / 2.0f, hollowDiameter, hollowDiameter, 1.0f);
        }
        else
        {
            g.setColour (chipColour);
            g.fillEllipse (left, cy - filledDiameter / 2.0f, filledDiameter, filledDiameter);
        }
    };

    juce::Rectangle<int> nameArea;
    if (compact)
    {
        paintDot (4.0f, 6.0f, 5.0f);
        const int remaining = juce::jmax (contentWidth - 4, 0);
        const int skip = juce::jmin (remaining, 10);
        // The name starts after the dot and ends 8 pixels before the grip. At 156 wide with a
        // grip, contentWidth is 134 and remaining 130, so the name runs from x 14 for 112 pixels
        // and ends at 126.
        nameArea = { bounds.getX() + 4 + skip, bounds.getY(), juce::jmax (remaining - skip - 8, 0), bounds.getHeight() };
    }
    else
    {
        paintDot (16.0f, 10.0f, 9.0f);
        // This branch allows for the grip itself instead of using contentWidth: 36 is the 28 wide
        // grip plus 8 pixels of space. At 156 wide, t is 140 - 36 = 104, and the name takes 86
        // pixels from x 34 to 120. Without a grip 24 pixels are kept free.
        const int t = juce::jmax (0, juce::jmax (bounds.getWidth() - 16, 0) - (draggable ? 36 : 24));
        const int skip = juce::jmin (t, 18);
        nameArea = { bounds.getX() + 16 + skip, bounds.getY(), t - skip, bounds.getHeight() };
    }

    tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), nameArea, theme.colour (active ? ColourRole::textMuted : ColourRole::textPrimary),
                            juce::Justification::centredLeft);
}
} // namespace tessik::widgets
