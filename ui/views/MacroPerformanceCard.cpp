/*
 * Shows one macro and turns mouse drags into edits of its value and its target depths. refresh()
 * copies name, value and targets from the processor, and painting, hit testing and drags work on
 * those copies. A press starts either a depth drag, marked by depthDragTarget, or a value drag,
 * marked by dragging; mouseDrag() sends the changes and mouseUp() closes the gesture. Rectangles
 * are not cached: painting and hit testing both recompute them through layoutMacroCard, so they
 * agree on where things are.
 */
#include "MacroPerformanceCard.h"
#include "parameters/ParameterTable.h"

#include "MacroCardLayout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/type/TypeScale.h"
#include "ui/DisplayText.h"
#include "ui/Icons.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/LabelText.h"
#include "ui/widgets/MacroColour.h"
#include "ui/widgets/MacroRing.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// Decides whether refresh() sees a change in a target. A difference in a field that is not
// compared here would leave the card showing its old copy.
bool sameTarget (const MacroTarget& a, const MacroTarget& b)
{
    return a.slot == b.slot && a.destinationIndex == b.destinationIndex && a.destinationName == b.destinationName
           && a.assigned == b.assigned && juce::approximatelyEqual (a.depth, b.depth);
}

// The bar as it is painted and hit: 5 px in from the row's top and bottom.
juce::Rectangle<int> paintedBar (juce::Rectangle<int> bar)
{
    return bar.withTrimmedTop (5).withHeight (juce::jmax (0, bar.getHeight() - 10));
}
} // namespace

MacroPerformanceCard::MacroPerformanceCard (QuarlowAudioProcessor& p, int index)
    : processor (p),
      macroIndex (index),
      diceButton ("Randomize macro value " + juce::String (index + 1),
                  tessik::svg_icon::centeredPainter (icons::iconSet().get (static_cast<int> (icons::IconId::dice5)), 14))
{
    setWantsKeyboardFocus (true);
    setTitle ("Macro " + juce::String (index + 1) + " performance control");

    // A single or a double click opens the editor, and losing the focus commits the text instead
    // of discarding it.
    nameLabel.setEditable (true, true, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, token (Token::textPrimary));
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    nameLabel.setEditingTokens (Token::textPrimary, Token::bgSurface2, Token::accentSelection);
    nameLabel.setFont (type::font (type::style::label)); // the semibold face at 11 px, tracked
    nameLabel.setTooltip ("Macro name");
    nameLabel.onTextChange = [this] { processor.setMacroName (macroIndex, nameLabel.getText().trim()); };
    addAndMakeVisible (nameLabel);

    diceButton.setTitle ("Randomize macro " + juce::String (index + 1) + " value");
    diceButton.setTooltip ("Randomize this macro's main value. Target amounts are changed by dragging their bars.");
    // The amount is read at the moment of the click, so a later setVariationAmount() takes effect
    // without rewiring the button.
    diceButton.onClick = [this] { processor.randomiseMacro (macroIndex, variationAmount); };
    addAndMakeVisible (diceButton);

    // Differs from the first read so that refresh fills every copy.
    name = "\n";
    value = -1.0f;
    refresh();
}

MacroPerformanceCard::~MacroPerformanceCard()
{
    // Gone while the mouse still holds it (the editor closed mid-drag): the drag's host gesture
    // ends here, or the host keeps recording and every later edit joins the drag's undo step.
    if (depthDragTarget >= 0)
    {
        if (auto* param = processor.apvts.getParameter (depthParameterId (depthDragTarget)))
            param->endChangeGesture();
    }
    else if (dragging)
    {
        // Phase 2 closes the value gesture just as mouseUp() would, with the last value the card
        // held.
        processor.setMacroValue (macroIndex, value, 2);
    }
}

// Both indices count from 0 here but from 1 in the parameter table: macro 0, target 7 asks for
// macro 1, target 8.
juce::String MacroPerformanceCard::depthParameterId (int target) const
{
    return params::macroTargetDepth (macroIndex + 1, target + 1).id;
}

// The raw name is kept for comparison while the label shows a cleaned one, or "M3" for macro index
// 2 when nothing displayable is left. No relayout is needed after a change in the targets, as the
// name and dice bounds depend on the card's size alone.
bool MacroPerformanceCard::refresh()
{
    const auto newName = processor.getMacroName (macroIndex);
    const auto newValue = processor.getMacroValue (macroIndex);
    const auto newTargets = processor.getMacroTargets (macroIndex);
    const auto cleanName = displayableName (newName);
    const auto shownName = cleanName.isEmpty() ? "M" + juce::String (macroIndex + 1) : cleanName;
    // The label is compared too: a refresh while it was being typed over left it alone, and an
    // edit abandoned or committed without changing the name leaves it holding other text.
    bool same = newName == name && juce::approximatelyEqual (newValue, value)
                && (nameLabel.isBeingEdited() || nameLabel.getText() == shownName);
    for (size_t t = 0; same && t < targets.size(); ++t)
        same = sameTarget (newTargets[t], targets[t]);
    if (same)
        return false;

    name = newName;
    value = newValue;
    targets = newTargets;
    showLabelText (nameLabel, shownName);
    repaint();
    return true;
}

void MacroPerformanceCard::setVariationAmount (float amount)
{
    // NaN would pass through jlimit, since its comparisons are all false for NaN. Any value that
    // is not finite becomes 0, so even positive infinity means no variation rather than full.
    variationAmount = std::isfinite (amount) ? juce::jlimit (0.0f, 1.0f, amount) : 0.0f;
}

// Maps rows to target indices, which differ as soon as a target is unassigned: with targets 0, 3
// and 5 assigned, row 1 is target 3. Callers must go through this list before indexing targets.
std::vector<int> MacroPerformanceCard::shownTargets() const
{
    std::vector<int> shown;
    for (int t = 0; t < (int) targets.size() && shown.size() < 4; ++t)
        if (targets[(size_t) t].assigned)
            shown.push_back (t);
    return shown;
}

juce::String MacroPerformanceCard::depthText (float depth)
{
    // Rounding comes before the choice of sign, so a depth of -0.004 reads "0%" without a minus.
    // 0.35 reads "+35%", and for negative depths the number brings its own sign.
    const int p = juce::roundToInt (depth * 100.0f);
    if (p == 0)
        return "0%";
    return (p > 0 ? "+" : "") + juce::String (p) + "%";
}

juce::String MacroPerformanceCard::getDepthText (int row) const
{
    const auto shown = shownTargets();
    return juce::isPositiveAndBelow (row, (int) shown.size()) ? depthText (targets[(size_t) shown[(size_t) row]].depth) : juce::String();
}

juce::Rectangle<int> MacroPerformanceCard::getTargetBarBounds (int row) const
{
    const auto shown = shownTargets();
    if (! juce::isPositiveAndBelow (row, (int) shown.size()))
        return {};
    // The row count given to the layout is the one the row was checked against, which keeps the
    // index within targetRows.
    const auto layout = layoutMacroCard (getLocalBounds(), (int) shown.size());
    return layoutMacroTargetRow (layout.targetRows[(size_t) row]).bar;
}

juce::Rectangle<int> MacroPerformanceCard::getValueArea() const
{
    return layoutMacroCard (getLocalBounds(), (int) shownTargets().size()).valueArea;
}

// Returns a target index, not a row, or -1 when no bar is hit. In a 24 px row the painted bar is
// 14 px high; growing it by 5 px up and down makes the full row height grabbable, and 3 px are
// added at each side.
int MacroPerformanceCard::targetBarAt (juce::Point<int> position) const
{
    const auto shown = shownTargets();
    for (int row = 0; row < (int) shown.size(); ++row)
        if (paintedBar (getTargetBarBounds (row)).expanded (3, 5).contains (position))
            return shown[(size_t) row];
    return -1;
}

bool MacroPerformanceCard::inValueHitArea (juce::Point<int> position) const
{
    return getValueArea().expanded (10).contains (position);
}

void MacroPerformanceCard::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void MacroPerformanceCard::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void MacroPerformanceCard::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    // Bars are tested before the value ring, in the same order as in getMouseCursor(), so the
    // cursor announces what a press will drag.
    if (const int t = targetBarAt (position); t >= 0)
    {
        depthDragTarget = t;
        depthDragStart = targets[(size_t) t].depth;
        depthDragStartX = e.position.x;
        // The host gesture opened here stays open until mouseUp() or the destructor ends it.
        // getParameter() returns null for an unknown id, hence the check at each use.
        if (auto* param = processor.apvts.getParameter (depthParameterId (t)))
            param->beginChangeGesture();
    }
    else if (inValueHitArea (position))
    {
        dragStartValue = value;
        dragStartY = e.position.y;
        dragging = true;
        // The last argument is the phase of the edit: 0 on press, 1 for each move and 2 on
        // release. The press sends the value unchanged.
        processor.setMacroValue (macroIndex, value, 0);
    }
    repaint();
}

void MacroPerformanceCard::mouseDrag (const juce::MouseEvent& e)
{
    const bool fine = e.mods.isShiftDown();
    if (depthDragTarget >= 0)
    {
        // Measured from the press rather than added up per event, so a refresh during the drag
        // cannot make it drift. 120 px cover a depth of 1: from 0.25, moving 30 px right gives
        // 0.5, or 0.375 with shift held.
        const float d = juce::jlimit (-1.0f, 1.0f, depthDragStart + (e.position.x - depthDragStartX) / (fine ? 240.0f : 120.0f));
        if (auto* param = processor.apvts.getParameter (depthParameterId (depthDragTarget)))
            param->setValueNotifyingHost (param->convertTo0to1 (d));
        // Updating the copy lets the bar and its text follow the mouse without waiting for the
        // next refresh.
        targets[(size_t) depthDragTarget].depth = d;
        repaint();
    }
    else if (dragging)
    {
        // Screen y grows downwards, so the difference is turned round to make an upward drag raise
        // the value. 210 px cover the whole range: from 0.2, moving 42 px up gives 0.4, or 0.3
        // with shift held.
        value = juce::jlimit (0.0f, 1.0f, dragStartValue + (dragStartY - e.position.y) / (fine ? 420.0f : 210.0f));
        processor.setMacroValue (macroIndex, value, 1);
        repaint();
    }
}

void MacroPerformanceCard::mouseUp (const juce::MouseEvent&)
{
    if (depthDragTarget >= 0)
    {
        if (auto* param = processor.apvts.getParameter (depthParameterId (depthDragTarget)))
            param->endChangeGesture();
        depthDragTarget = -1;
        refresh();
        // refresh() repaints only when it finds a difference, but the outline of the dragged bar
        // has to go in either case.
        repaint();
    }
    else if (dragging)
    {
        dragging = false;
        processor.setMacroValue (macroIndex, value, 2);
        repaint();
    }
}

// JUCE calls this after the second click's mouseUp(), when that click's own gesture has already
// been closed. The reset therefore sends a complete sequence of phases 0, 1 and 2 of its own.
void MacroPerformanceCard::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! inValueHitArea (e.getPosition()))
        return;
    value = 0.0f;
    processor.setMacroValue (macroIndex, 0.0f, 0);
    processor.setMacroValue (macroIndex, 0.0f, 1);
    processor.setMacroValue (macroIndex, 0.0f, 2);
    repaint();
}

juce::MouseCursor MacroPerformanceCard::getMouseCursor()
{
    const auto position = getMouseXYRelative();
    if (targetBarAt (position) >= 0)
        return juce::MouseCursor::LeftRightResizeCursor;
    if (inValueHitArea (position))
        return juce::MouseCursor::UpDownResizeCursor;
    return juce::MouseCursor::NormalCursor;
}

void MacroPerformanceCard::paint (juce::Graphics& g)
{
    // Asked from the processor at each paint, unlike the copied value and targets. An unassigned
    // macro gets a dimmed accent, arc and percentage.
    const bool assigned = processor.isMacroAssigned (macroIndex);
    const auto colour = macroColour (macroIndex);
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (token (Token::bgSurface));
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (hovered || dragging ? colour.withMultipliedAlpha (0.84f) : token (Token::borderHair).withMultipliedAlpha (0.86f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, dragging ? 1.5f : 1.0f);

    g.setColour (colour.withMultipliedAlpha (assigned ? 0.9f : 0.35f));
    g.fillRoundedRectangle (bounds.getX() + 12.0f, bounds.getY() + 12.0f, 32.0f, 3.0f, 1.5f);

    const auto shown = shownTargets();
    const auto layout = layoutMacroCard (getLocalBounds(), (int) shown.size());
    MacroRingStyle ring;
    ring.fill = token (Token::bgSurface2);
    ring.track = token (Token::borderHair).withMultipliedAlpha (0.72f);
    ring.arc = colour.withMultipliedAlpha (assigned ? 0.92f : 0.36f);
    ring.trackAlphaWhenSet = 0.24f;
    ring.inset = 4.0f;
    ring.discExtra = 4.0f;
    ring.trackWidth = 3.0f;
    ring.arcWidth = 4.0f;
    ring.threshold = 0.0001f;
    paintMacroRing (g, layout.valueArea.toFloat(), value, ring);
    type::drawText (g, type::style::detail, juce::String (juce::roundToInt (value * 100.0f)) + "%", layout.valueArea,
                    token (assigned ? Token::textPrimary : Token::textTertiary), juce::Justification::centred);

    for (size_t row = 0; row < shown.size(); ++row)
    {
        const auto& target = targets[(size_t) shown[row]];
        const auto parts = layoutMacroTargetRow (layout.targetRows[row]);
        // The depth bar carries the macro's colour; its number is text and reads as text.
        type::drawText (g, type::style::bodySmall, depthText (target.depth), parts.value, token (Token::textPrimary), juce::Justification::centredRight);

        const auto bar = paintedBar (parts.bar).toFloat();
        g.setColour (token (Token::textTertiary).withMultipliedAlpha (0.28f));
        g.fillRect (bar);
        const float half = bar.getWidth() / 2.0f;
        // The fill grows from the centre, right for positive and left for negative depths, in
        // whole pixels. On a 40 px bar each half is 20 px, so a depth of 0.33 fills 7 px and -0.5
        // fills 10 px to the left.
        const float fill = (float) juce::roundToInt (half * juce::jmin (std::abs (target.depth), 1.0f));
        g.setColour (colour.withMultipliedAlpha (0.86f));
        g.fillRect (target.depth >= 0.0f ? juce::Rectangle<float> (bar.getCentreX(), bar.getY(), fill, bar.getHeight())
                                         : juce::Rectangle<float> (bar.getCentreX() - fill, bar.getY(), fill, bar.getHeight()));
        g.setColour (token (Token::borderHair).withMultipliedAlpha (0.6f));
        g.drawVerticalLine (juce::roundToInt (bar.getCentreX()), bar.getY(), bar.getBottom());
        // depthDragTarget holds a target index, so it is compared with the row's entry and not
        // with the row number.
        if (depthDragTarget == shown[row])
        {
            g.setColour (colour.withMultipliedAlpha (0.82f));
            g.drawRoundedRectangle (bar.expanded (2.0f, 3.0f), 3.0f, 1.0f);
        }
        g.setFont (type::font (type::style::bodySmall));
        g.setColour (token (Token::textSecondary));
        g.drawFittedText (tessik::type::labelText (target.destinationName), parts.name, juce::Justification::centredLeft, 1,
                          macroTargetNameMinimumScale);
    }

    // The layout still reserves one row when nothing is assigned, but the loop above walks the
    // shown targets and draws none, which leaves the area free for this text.
    if (shown.empty())
        type::drawText (g, type::style::bodySmall, "NO TARGETS", layout.targetArea, token (Token::textTertiary), juce::Justification::centred);

    tessik::theme::paintFocusRingIfFocused (g, bounds, *this, 0, 2.0f);
}

// The card is a Tab stop: its ring comes and goes with the focus.
void MacroPerformanceCard::focusGained (FocusChangeType)
{
    repaint();
}

void MacroPerformanceCard::focusLost (FocusChangeType)
{
    repaint();
}

void MacroPerformanceCard::resized()
{
    const auto layout = layoutMacroCard (getLocalBounds(), (int) shownTargets().size());
    diceButton.setBounds (layout.dice);
    nameLabel.setBounds (layout.name);
}
} // namespace quarlow::ui::widgets
