#pragma once

#include "HeldNote.h"

namespace quarlow
{
struct PerformState;
class PerformEventWriter;

// The sequencer's share of one block: starts, stops, finishes or retriggers the pattern from
// the held keys, then plays the steps that fall into the block, transposed by the newest key.
void runSequencerBlock (PerformState& state, PerformEventWriter& out, int numSamples,
                        const HeldNote* heldNotes, int heldCount) noexcept;

// Plays the pattern steps that fall into the next numSamples samples.
void runPattern (PerformState& state, PerformEventWriter& out, int numSamples,
                 int transpose, float velocityScale) noexcept;
} // namespace quarlow
