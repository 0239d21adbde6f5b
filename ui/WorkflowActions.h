#pragma once

#include "PresetSaveFailure.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <optional>
#include <random>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// The editor's sound-design shortcuts: two A/B snapshots of the whole sound with recall and a
// morph, a section randomiser, undo and redo, and the user's preset and themes folders. Every
// parameter it sets is its own host gesture. Message thread only.
class WorkflowActions
{
public:
    // Both snapshots start as the current sound. Without a seed the generator is seeded randomly.
    explicit WorkflowActions (QuarlowAudioProcessor& processor, std::optional<std::uint32_t> seed = std::nullopt);

    void captureSnapshot (bool slotA);
    bool recallSnapshot (bool slotA);
    bool morphSnapshots (float amount);
    bool hasSnapshot (bool slotA) const;
    bool hasBothSnapshots() const;

    // "osc", "filter", "drive", "movement" or "full"; false, changing nothing, for any other name.
    bool randomiseSection (const juce::String& section);
    // A uniformly drawn choice of the parameter, set in one gesture.
    void randomiseChoice (const juce::String& parameterId);

    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    // The flat folder of user presets; not created here.
    static juce::File userPresetFolder();
    // The name as a file stem: trimmed, "preset" when blank, characters other than letters and
    // digits of any script, space, "-", "." and "_" replaced by "_".
    static juce::String sanitisePresetFileName (const juce::String& name);
    // The file saveUserPreset writes for a name, its stem cut to fit a file name and not starting
    // with a dot; none for names whose stem is no usable file name.
    static std::optional<juce::File> userPresetFileFor (const juce::String& name);
    // Writes the current sound under the name, replacing a file of that name, and makes it the
    // current preset; the description and tags of the user preset file the sound came from go
    // with it. When it cannot be written it changes nothing and tells why.
    PresetSaveResult saveUserPreset (const juce::String& name);
    void revealUserPresetFolder();

    // The themes folder; made, with the template written into it, only when nothing is there yet.
    static juce::File ensureThemesFolder (const juce::String& templateText);

private:
    float draw();
    void setInUnits (const juce::String& parameterId, float value);
    void randomiseRows (const juce::String& section);
    void randomiseRoutes();
    float drawRouteDepth();
    bool stepThroughHistory (bool forward);
    void holdStepValuesExactly();

    QuarlowAudioProcessor& processor;
    juce::ValueTree snapshotA;
    juce::ValueTree snapshotB;
    std::mt19937 random;
};
} // namespace quarlow::ui
