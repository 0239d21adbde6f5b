// The pattern as the editor's pages and the saved state see it.
#include "PatternAccess.h"
#include "PatternTree.h"
#include "QuarlowAudioProcessor.h"

int QuarlowAudioProcessor::getPatternLength() const noexcept { return quarlow::getPatternLength (performState); }

void QuarlowAudioProcessor::setPatternLength (int steps)
{
    quarlow::setPatternLength (performState, steps);
    presetDirty.store (true);
}

int QuarlowAudioProcessor::getPatternStepNote (int step) const noexcept
{
    return quarlow::getPatternStepNote (performState, step);
}

int QuarlowAudioProcessor::getPatternStepFlags (int step) const noexcept
{
    return quarlow::getPatternStepFlags (performState, step);
}

float QuarlowAudioProcessor::getPatternStepVelocity (int step) const noexcept
{
    return quarlow::getPatternStepVelocity (performState, step);
}

void QuarlowAudioProcessor::setPatternStep (int step, int note, bool tie, bool accent, float velocity)
{
    quarlow::setPatternStep (performState, step, note, tie, accent, velocity);
    presetDirty.store (true);
}

void QuarlowAudioProcessor::clearPattern()
{
    quarlow::clearPattern (performState);
    presetDirty.store (true);
}

int QuarlowAudioProcessor::getCurrentPatternStep() const noexcept { return quarlow::getCurrentPatternStep (performState); }
int QuarlowAudioProcessor::getCurrentPerformNote() const noexcept { return quarlow::getCurrentPerformNote (performState); }
bool QuarlowAudioProcessor::isPreviewLoopEnabled() const noexcept { return quarlow::isPreviewLoopEnabled (performState); }
void QuarlowAudioProcessor::setPreviewLoopEnabled (bool on) noexcept { quarlow::setPreviewLoopEnabled (performState, on); }

void QuarlowAudioProcessor::writePatternState (juce::ValueTree& tree) const { quarlow::writePatternState (performState, tree); }
void QuarlowAudioProcessor::readPatternState (const juce::ValueTree& tree) { quarlow::readPatternState (performState, tree); }
