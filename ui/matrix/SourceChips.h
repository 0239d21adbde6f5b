#pragma once

#include "tessik/widgets/SourceChip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quarlow::ui::matrix
{
// The colour of the source an id names, "accent.primary" for any other id.
juce::Colour sourceChipColour (const juce::String& sourceId);

// A chip of one modulation source as the editor shows it: in its source's theme colour at every
// paint; dragging it lights every control wired in its editor; clicking it opens the source's
// menu of wired destinations when a parameter tree is given (an owner's setOnActivate takes the
// click instead).
std::unique_ptr<tessik::widgets::SourceChip> makeSourceChip (const juce::String& id, const juce::String& text,
                                                             juce::AudioProcessorValueTreeState* tree = nullptr);

// Shows a source on such a chip; an empty source is drawn hollow and muted.
void showSource (tessik::widgets::SourceChip& chip, juce::String id, juce::String text, juce::String detailText,
                 bool isEmpty);
} // namespace quarlow::ui::matrix
