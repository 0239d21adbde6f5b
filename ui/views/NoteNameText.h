#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui::widgets
{
// A MIDI note as the ROOT field writes it: pitch class and octave, 60 reads "C4"; the note is
// rounded and kept within 0..127.
juce::String noteNameText (double note);

// The ROOT field's reading of typed text: a number ("60") or a note name ("C4", "c#3", "Bb3",
// "C-1", "C♭4"). An accidental may cross the octave (B#4 is C5). Rejected text gives nothing.
std::optional<int> parseNoteNameText (const juce::String& text);
} // namespace quarlow::ui::widgets
