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

// Whether a preset document is a sound of this synth: the parameter tree's root ("PARAMS") that
// is a sound of this synth as above, or that names no parameter at all (the default sound, as
// hand-made presets write it). The one rule for every reader of a preset: the processor applies
// and auditions nothing else, and the browser lists anything else as unavailable.
bool isPresetOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds);
// The same for a document read from a file, judged by the synth's own parameter ids.
bool isPresetOfThisSynth (const juce::XmlElement& document);
} // namespace quarlow::presets
