#pragma once

#include "dsp/drive/DriveMode.h"

#include <juce_data_structures/juce_data_structures.h>

// The level a saved sound plays its diode curves at: a root attribute of the sound's tree,
// absent for the matched level of every sound saved since the diode was levelled with soft.
namespace quarlow::presets
{
inline const juce::Identifier diodeLevelId { "diodeLevel" };

// Whether the stored sound plays the diode curve: the main drive in diode, or a multiband band in
// diode or following a main drive in diode. Values are read as a load snaps them.
bool storesDiodeDrive (const juce::ValueTree& tree);

// Marks the sound to play its diode curves at their original level.
void keepOriginalDiodeLevel (juce::ValueTree& tree);

dsp::DiodeLevel diodeLevelOf (const juce::ValueTree& tree);
} // namespace quarlow::presets
