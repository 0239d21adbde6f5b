#pragma once

namespace quarlow
{
struct PerformState;

// The editor's view of the pattern (message thread). Reads and writes are relaxed atomics, so
// they never wait for the audio thread. Marking the preset dirty is the caller's job: every
// setter here, and clearPattern, counts as an edit.

int getPatternLength (const PerformState& state) noexcept;
void setPatternLength (PerformState& state, int steps) noexcept; // clamped to 1 .. 128

int getPatternStepNote (const PerformState& state, int step) noexcept;       // -1 outside 0 .. 127
int getPatternStepFlags (const PerformState& state, int step) noexcept;      // 0 outside 0 .. 127
float getPatternStepVelocity (const PerformState& state, int step) noexcept; // 0.72 outside 0 .. 127

// Stores the note as given, flags 2 x accent + tie and the velocity clamped to 0 .. 1 (a
// velocity that is not a number stores 0.72). A step outside 0 .. 127 is ignored.
void setPatternStep (PerformState& state, int step, int note, bool tie, bool accent, float velocity) noexcept;

void clearPattern (PerformState& state) noexcept; // every step empty, length kept

int getCurrentPatternStep (const PerformState& state) noexcept; // the step last started, -1 when idle
int getCurrentPerformNote (const PerformState& state) noexcept; // the sounding note, -1 when none

bool isPreviewLoopEnabled (const PerformState& state) noexcept;
void setPreviewLoopEnabled (PerformState& state, bool on) noexcept;
} // namespace quarlow
