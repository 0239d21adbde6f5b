// The pattern as the editor's pages and the saved state see it.
#include "processor/perform/PatternAccess.h"
#include "processor/state/PatternTree.h"
#include "QuarlowAudioProcessor.h"

// Pattern reads and edits pass straight to the quarlow functions, with performState as the one
// shared store. Each edit opens a scoped entry on patternUndo, writes the pattern, then marks the
// preset dirty. Undo comes back through patternRestoredByUndo, which also notifies listeners and
// the host. The quarlow:: prefix is needed throughout: inside a member, the bare name would find
// the member itself and hide the free function.
int QuarlowAudioProcessor::getPatternLength() const noexcept { return quarlow::getPatternLength (performState); }

void QuarlowAudioProcessor::setPatternLength (int steps)
{
    // Must stay a named local declared before the write: it then lives to the closing brace and
    // spans the change, whereas an unnamed temporary would be gone before the write ran.
    const quarlow::ScopedPatternEdit edit (patternUndo, "Pattern length");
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

// Arguments go on as given, with no range check at this level.
void QuarlowAudioProcessor::setPatternStep (int step, int note, bool tie, bool accent, float velocity)
{
    const quarlow::ScopedPatternEdit edit (patternUndo, "Pattern step");
    quarlow::setPatternStep (performState, step, note, tie, accent, velocity);
    presetDirty.store (true);
}

void QuarlowAudioProcessor::clearPattern()
{
    const quarlow::ScopedPatternEdit edit (patternUndo, "Clear pattern");
    quarlow::clearPattern (performState);
    presetDirty.store (true);
}

void QuarlowAudioProcessor::patternRestoredByUndo()
{
    // The page shows the pattern as a preset load leaves it: it reads it again on this message.
    presetDirty.store (true);
    patternChangeBroadcaster.sendChangeMessage();
    tellHostOfStateEdit();
}

int QuarlowAudioProcessor::getCurrentPatternStep() const noexcept { return quarlow::getCurrentPatternStep (performState); }
int QuarlowAudioProcessor::getCurrentPerformNote() const noexcept { return quarlow::getCurrentPerformNote (performState); }
bool QuarlowAudioProcessor::isPreviewLoopEnabled() const noexcept { return quarlow::isPreviewLoopEnabled (performState); }
// Unlike the pattern edits, switching the loop opens no undo entry and leaves presetDirty alone
// here.
void QuarlowAudioProcessor::setPreviewLoopEnabled (bool on) noexcept { quarlow::setPreviewLoopEnabled (performState, on); }

void QuarlowAudioProcessor::writePatternState (juce::ValueTree& tree) const { quarlow::writePatternState (performState, tree); }
// Sends no change message itself; a caller such as beginAudition broadcasts once its whole restore
// is done.
void QuarlowAudioProcessor::readPatternState (const juce::ValueTree& tree) { quarlow::readPatternState (performState, tree); }
