#pragma once

#include "parameters/ParameterTable.h"

namespace quarlow
{
inline constexpr int chromaticScaleMask = 0xFFF;

// The 12-bit pitch-class set of a params::keyScale choice; bit k is the tone k semitones above the
// root. Unknown indices are chromatic. The Pattern page shades its grid and keyboard with it.
int scaleMaskForIndex (int index) noexcept;

// Folds a note into the scale: the nearest scale tone within six semitones, the lower one at
// equal distance. The result is always a MIDI note 0 .. 127.
int quantiseToScale (int note, int keyRoot, int scaleMask) noexcept;
} // namespace quarlow
