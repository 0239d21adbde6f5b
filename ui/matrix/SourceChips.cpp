/*
 * Builds the chips that stand for modulation sources and ties them to the matrix: activating one
 * opens its assignment menu, and its hover callbacks light and clear the controls that would take
 * the dragged source. The menu and colour callbacks ask the chip for its current source id, so a
 * chip that showSource points at another source needs no new callbacks.
 */
#include "SourceChips.h"
#include "ControlRegistry.h"
#include "ModSources.h"
#include "ModulationIndicators.h"
#include "SourceAssignmentMenu.h"
#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui::matrix
{
juce::Colour sourceChipColour (const juce::String& sourceId)
{
    if (const auto* row = findModSource (sourceId))
        return sourceColour (row->index);
    return token (Token::accentPrimary);
}

std::unique_ptr<tessik::widgets::SourceChip> makeSourceChip (const juce::String& id, const juce::String& text,
                                                             juce::AudioProcessorValueTreeState* tree)
{
    auto chip = std::make_unique<tessik::widgets::SourceChip> (id, text);
    auto& c = *chip;
    c.setSource (id, text, {}, sourceChipColour (id), false);
    // The callbacks refer to the chip by reference. Returning the unique_ptr moves ownership and
    // not the object, so the reference stays valid. Without a tree, activation does nothing.
    c.setOnActivate (
        [&c, tree]
        {
            if (tree != nullptr)
                showSourceAssignmentMenu (c, *tree, c.getSourceId(), c.getTitle());
        });
    // One source, one colour: the theme's at every paint, in every view and every editor.
    c.setColourSource ([&c] { return sourceChipColour (c.getSourceId()); });
    c.setHoverCallbacks (
        [&c] (const juce::String& draggedId, juce::Colour chipColour)
        {
            const auto* row = findModSource (draggedId);
            highlightDropTargets (ControlRegistry::forComponent (&c), row != nullptr ? row->index : 0, chipColour);
        },
        [&c] { clearDropHighlights (ControlRegistry::forComponent (&c)); });
    return chip;
}

void showSource (tessik::widgets::SourceChip& chip, juce::String id, juce::String text, juce::String detailText, bool isEmpty)
{
    // The chip draws an empty source hollow and muted through its active flag.
    const auto colour = sourceChipColour (id);
    // The colour has to be looked up before this call, because id is moved from here.
    chip.setSource (std::move (id), std::move (text), std::move (detailText), colour, isEmpty);
}
} // namespace quarlow::ui::matrix
