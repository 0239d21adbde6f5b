#pragma once

#include "HeldNote.h"

namespace quarlow
{
struct PerformState;
class PerformEventWriter;

inline constexpr int maxArpeggiatedNotes = 16;

// The arpeggiator's share of one block: runs exactly while keys are held, plays the steps that
// fall into the block and ends every note after its gate, in this block or a later one.
void runArpeggiatorBlock (PerformState& state, PerformEventWriter& out, int numSamples,
                          const HeldNote* heldNotes, int heldCount) noexcept;

// Plays the arpeggio steps that fall into the next numSamples samples over the first (oldest)
// sixteen held notes.
void runArpeggiator (PerformState& state, PerformEventWriter& out, int numSamples,
                     const HeldNote* heldNotes, int heldCount) noexcept;
} // namespace quarlow
