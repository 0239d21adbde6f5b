#pragma once

#include "processor/parameters/ParameterIdIndex.h"

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow::presets
{
// A stored sound may name a parameter twice (a file edited by hand, or saved by a build that kept
// both entries). The load plays the later entry; the earlier ones go, so that the parameter tree,
// whose parameters follow the first entry of their id, an edit and the next save all hold the
// value that plays. Other children are left as they are.
void keepOneEntryPerParameter (juce::ValueTree& tree, const ParameterIdIndex& ids);
} // namespace quarlow::presets
