/*
 * Ties the base chip to the modulation source table and the theme. The source id is the key: it
 * picks the colour, the targets to light during a drag and the menu a click opens. The callbacks
 * handed to the base read this object's members when they run, so the owner can set its action or
 * tree after construction.
 */
#include "SourceChip.h"

#include "ui/ThemeTokens.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/SourceAssignmentMenu.h"

namespace quarlow::ui::widgets
{
SourceChip::SourceChip (juce::String id, juce::String text) : tessik::widgets::SourceChip (id, text)
{
    tessik::widgets::SourceChip::setSource (id, text, {}, colourFor (id), false);
    tessik::widgets::SourceChip::setOnActivate ([this] { activated(); });
    // One source, one colour: the theme's at every paint, in every view and every editor.
    setColourSource ([this] { return colourFor (getSourceId()); });
    setHoverCallbacks (
        [this] (const juce::String& draggedId, juce::Colour chipColour)
        {
            // An id missing from the table highlights with source index 0.
            const auto* row = matrix::findModSource (draggedId);
            matrix::highlightDropTargets (matrix::ControlRegistry::forComponent (this), row != nullptr ? row->index : 0, chipColour);
        },
        [this] { matrix::clearDropHighlights (matrix::ControlRegistry::forComponent (this)); });
}

SourceChip::~SourceChip() = default;

juce::Colour SourceChip::colourFor (const juce::String& sourceId)
{
    if (const auto* row = matrix::findModSource (sourceId))
        return matrix::sourceColour (row->index);
    return token (Token::accentPrimary);
}

void SourceChip::setSource (juce::String id, juce::String text, juce::String detailText, bool isEmpty)
{
    // The base chip draws an empty source hollow and muted through its active flag.
    const auto chipColour = colourFor (id);
    // The colour is looked up before this call because id is moved from here.
    tessik::widgets::SourceChip::setSource (std::move (id), std::move (text), std::move (detailText), chipColour, isEmpty);
}

void SourceChip::activated()
{
    // The owner's action takes precedence over the menu; with neither action nor tree a click does
    // nothing here.
    if (onActivate)
        onActivate();
    else if (parameterTree != nullptr)
        matrix::showSourceAssignmentMenu (*this, *parameterTree, getSourceId(), getTitle());
}
} // namespace quarlow::ui::widgets
