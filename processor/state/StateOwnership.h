#pragma once

#include "processor/parameters/ParameterIdIndex.h"

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow::presets
{
// Whether a tree whose root bears the synth's name is a sound of this synth: other plug-ins built
// on the same framework often name their tree alike, and theirs would load as the default sound.
// Every state this synth writes carries its format version; a tree without one (from before the
// version) is taken when most of the parameters it names are this synth's, now or before an
// upgrade renamed them.
bool isSoundOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds);

// The same for a preset file, where a tree naming no parameter at all is also taken: it is the
// default sound, as hand-made presets write it.
bool isPresetOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds);
} // namespace quarlow::presets
