#pragma once

#include "HeldNote.h"
#include "PerformEvent.h"

namespace quarlow
{
struct PerformState;

// Audio thread, once per block before anything is rendered: turns the held notes into the
// arpeggiator's or the sequencer's note events for the next numSamples samples, each at its
// exact sample. Fills events from index 0 and returns how many it wrote (0 .. 64), in the order
// they must be played, with offsets rising. Allocates nothing and takes no lock.
int generatePerformEvents (PerformState& state, int numSamples, const HeldNote* heldNotes, int heldCount,
                           PerformEventBlock& events) noexcept;
} // namespace quarlow
