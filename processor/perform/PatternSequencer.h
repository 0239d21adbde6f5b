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

// Plays the pattern steps that fall into the next numSamples samples. When a finishing loop
// ends and startAgainAfterFinish holds (a key is still down), the pattern starts over there.
void runPattern (PerformState& state, PerformEventWriter& out, int numSamples,
                 int transpose, float velocityScale, bool startAgainAfterFinish) noexcept;
} // namespace quarlow
