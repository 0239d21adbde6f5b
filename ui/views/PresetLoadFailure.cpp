/*
 * Picks the message for a failed load; a document of this synth that still failed gets the general
 * one.
 */
#include "PresetLoadFailure.h"

#include "processor/state/StateOwnership.h"

namespace quarlow::ui::views
{
juce::String presetLoadFailureMessage (const juce::XmlElement* document)
{
    if (document != nullptr && ! presets::isPresetOfThisSynth (*document))
        return "Not a Quarlow preset";
    return "Could not read preset file";
}
} // namespace quarlow::ui::views
