#pragma once

#include "HeldNote.h"
#include "PerformEvent.h"

namespace quarlow
{
struct PerformState;
class PerformEventWriter;

// Audio thread, once per block before anything is rendered: turns the held notes into the
// arpeggiator's or the sequencer's note events for the next numSamples samples, each at its
// exact sample. Fills events from index 0 and returns how many it wrote (0 .. 64), in the order
// they must be played, with offsets rising. Allocates nothing and takes no lock.
int generatePerformEvents (PerformState& state, int numSamples, const HeldNote* heldNotes, int heldCount,
                           PerformEventBlock& events) noexcept;

// The same for one stretch of a block: appends the events of the next numSamples samples
// through the block's writer, from its stretch start, and returns the block's count so far.
int generatePerformEvents (PerformState& state, int numSamples, const HeldNote* heldNotes, int heldCount,
                           PerformEventWriter& out) noexcept;
} // namespace quarlow
