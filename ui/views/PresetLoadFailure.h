#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::views
{
// What the user is told when a preset did not load, by the document that was read: none at all
// ("Could not read preset file"), or one that holds no sound of this synth ("Not a Quarlow preset").
juce::String presetLoadFailureMessage (const juce::XmlElement* document);

// An entry listed as unavailable, asked to load or to preview.
inline constexpr const char* unavailablePresetMessage = "This preset file is unavailable.";
} // namespace quarlow::ui::views
