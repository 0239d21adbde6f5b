/*
 * Turns one matrix slot's parameters into a few short texts and draws them as a panel. describe()
 * reads the parameter tree afresh on each call and paint() calls it each time, so no text is
 * cached and none can go stale between paints. The price is that the owner has to ask for a
 * repaint when a parameter changes; the panel itself does so only when its slot changes.
 */
#include "MatrixSlotInspector.h"
#include "parameters/ParameterTable.h"

#include "ui/matrix/ModSources.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/ParameterAccess.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/RoutingRow.h"

namespace quarlow::ui::widgets
{
namespace
{
// The current choice's text, or the fallback when the parameter is missing or out of range.
juce::String choiceText (juce::AudioProcessorValueTreeState& tree, const juce::String& id, const juce::StringArray& labels,
                         const juce::String& fallback)
{
    // The cast gives null for an unknown id as well as for a parameter that is not a choice, so
    // both end in the fallback.
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
    if (choice == nullptr)
        return fallback;
    const int index = choice->getIndex();
    // Labels, when given, replace the parameter's own choice names and are looked up with the same
    // index, so they must be listed in the same order as the choices.
    const auto& names = labels.isEmpty() ? choice->choices : labels;
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : fallback;
}
} // namespace

MatrixSlotInspector::MatrixSlotInspector (juce::AudioProcessorValueTreeState& t, int s) : tree (t), slot (juce::jlimit (1, 8, s)) {}

void MatrixSlotInspector::setSlot (int newSlot)
{
    // The clamp comes before the comparison, so an out-of-range number that lands on the current
    // slot causes no repaint.
    newSlot = juce::jlimit (1, matrix::numSlots, newSlot);
    if (newSlot == slot)
        return;
    slot = newSlot;
    repaint();
}

// The route state decides how much is filled in: a complete route gets all its texts, any other
// state gets a fixed phrase and dashes. paint() picks its colours from the same state, so words
// and colours agree.
MatrixSlotInspector::Texts MatrixSlotInspector::describe() const
{
    Texts t;
    t.state = RoutingRow::slotRouteState (tree, slot);
    // Padded to two digits, so slot 3 reads "SELECTED ROUTE 03".
    t.heading = "SELECTED ROUTE " + juce::String::formatted ("%02d", slot);

    const auto source = choiceText (tree, matrix::slotSourceId (slot), {}, "OFF");
    // The destination here and the depth below are those of the slot's target 1.
    const auto destination = choiceText (tree, matrix::targetDestId (slot, 1), {}, "OFF");
    // The separator is not ASCII and therefore goes through CharPointer_UTF8; a juce::String made
    // from a plain char pointer expects ASCII.
    if (t.state == RoutingRow::routeComplete)
        t.route = source + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xba ")) + destination;
    else
        t.route = t.state == RoutingRow::routeIncomplete ? "INCOMPLETE ROUTE" : "NO ROUTE SELECTED";

    // Returning here keeps the depth, mode and curve of an unfinished route from looking as if
    // they were in effect.
    if (t.state != RoutingRow::routeComplete)
    {
        t.depth = t.mode = t.curve = "--";
        return t;
    }
    // Signed, as the row's bar shows it: a negative route reads "-35%".
    const auto depthId = matrix::targetDepthId (slot, 1);
    // The value counts as a fraction of one and is rounded to whole percent: 0.426 gives "43%".
    t.depth = tree.getParameter (depthId) != nullptr ? juce::String (juce::roundToInt (getParameterValue (tree, depthId) * 100.0f)) + "%"
                                                     : juce::String ("0%");
    // Mode and curve use the row's own label lists, so the panel and the row name a setting alike.
    t.mode = choiceText (tree, params::matrixMode (slot).id, RoutingRow::modeLabels(), "+");
    t.curve = choiceText (tree, params::matrixCurve (slot).id, RoutingRow::curveLabels(), "LIN");
    return t;
}

void MatrixSlotInspector::paint (juce::Graphics& g)
{
    // A one-pixel stroke is centred on its path, so the outline is drawn half a pixel inside the
    // bounds to keep from being clipped at the edge.
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (token (Token::bgSurface).withMultipliedAlpha (0.72f));
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (token (Token::borderHair).withMultipliedAlpha (0.72f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, 1.0f);

    const auto t = describe();
    // From here each part is cut off the remaining area, and the jmin calls limit a cut to what is
    // left. The full content needs 24 + 8 + 48 + 24 = 104 px, or 136 px of height with the 16 px
    // margins.
    auto area = getLocalBounds().reduced (16);
    type::drawText (g, type::style::captionCompact, t.heading, area.removeFromTop (juce::jmin (24, area.getHeight())), token (Token::textTertiary),
                    juce::Justification::centredLeft);
    if (area.getHeight() > 8)
        area.removeFromTop (8);

    auto line = area.removeFromTop (juce::jmin (48, area.getHeight()));
    // A negative index is raised to 0 so that the colour lookup below never gets one.
    const auto sourceIndex = juce::jmax (0, choiceIndex (tree, matrix::slotSourceId (slot)));
    auto dotColumn = line.removeFromLeft (juce::jmin (8, line.getWidth()));
    g.setColour (t.state == RoutingRow::routeComplete ? matrix::sourceColour (sourceIndex) : token (Token::textDisabled));
    // The column is as tall as the line, so an 8 px square is centred in it to draw a round dot
    // rather than a tall ellipse.
    g.fillEllipse (dotColumn.withSizeKeepingCentre (8, 8).toFloat());
    line.removeFromLeft (juce::jmin (16, line.getWidth()));
    const auto ink = t.state == RoutingRow::routeComplete ? Token::textPrimary : t.state == RoutingRow::routeIncomplete ? Token::textSecondary
                                                                                                               : Token::textDisabled;
    type::drawText (g, type::style::label, t.route, line, token (ink), juce::Justification::centredLeft);

    auto fields = area.removeFromTop (juce::jmin (24, area.getHeight()));
    const std::pair<const char*, juce::String> items[] = { { "DEPTH", t.depth }, { "MODE", t.mode }, { "CURVE", t.curve } };
    for (const auto& [label, value] : items)
    {
        // Each field takes 104 px, 48 for the label and 56 for the value, followed by an 8 px gap,
        // so the three start at 0, 112 and 224.
        auto field = fields.removeFromLeft (juce::jmin (104, fields.getWidth()));
        fields.removeFromLeft (juce::jmin (8, fields.getWidth()));
        type::drawText (g, type::style::captionCompact, label, field.removeFromLeft (juce::jmin (48, field.getWidth())), token (Token::textTertiary),
                        juce::Justification::centredLeft);
        type::drawText (g, type::style::value, value, field, token (Token::textSecondary), juce::Justification::centredLeft);
    }
}
} // namespace quarlow::ui::widgets
