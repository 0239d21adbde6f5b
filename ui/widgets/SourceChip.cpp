#include "SourceChip.h"

#include "ui/ThemeTokens.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/SourceAssignmentMenu.h"

namespace quarlow::ui::widgets
{
SourceChip::SourceChip (juce::String sourceId, juce::String label) : tessik::widgets::SourceChip (sourceId, label)
{
    tessik::widgets::SourceChip::setSource (sourceId, label, {}, colourFor (sourceId), false);
    tessik::widgets::SourceChip::setOnActivate ([this] { activated(); });
    setHoverCallbacks (
        [this] (const juce::String& id, juce::Colour colour)
        {
            const auto* row = matrix::findModSource (id);
            matrix::highlightDropTargets (matrix::ControlRegistry::forComponent (this), row != nullptr ? row->index : 0, colour);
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

void SourceChip::setSource (juce::String sourceId, juce::String label, juce::String detail, bool isEmpty)
{
    // The base chip draws an empty source hollow and muted through its active flag.
    const auto colour = colourFor (sourceId);
    tessik::widgets::SourceChip::setSource (std::move (sourceId), std::move (label), std::move (detail), colour, isEmpty);
}

void SourceChip::activated()
{
    if (onActivate)
        onActivate();
    else if (parameterTree != nullptr)
        matrix::showSourceAssignmentMenu (*this, *parameterTree, getSourceId(), getTitle());
}
} // namespace quarlow::ui::widgets
