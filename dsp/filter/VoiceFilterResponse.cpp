/*
 * Sets up a private voice filter once, in the constructor, then answers each levelDb query from
 * its coefficients through smallSignalMagnitude, without running audio.
 */
#include "VoiceFilterResponse.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
VoiceFilterResponse::VoiceFilterResponse (FilterModel m, float cutoffHz, float resonance, float phaseMix, float phaseNotch,
                                          double filterRate) noexcept
    : model (m)
{
    filter.setCutoff (cutoffHz);
    filter.setResonance (resonance);
    filter.setPhaseMix (phaseMix);
    filter.setPhaseNotchDepth (phaseNotch);
    filter.setPhaseSpread (0.0f);
    filter.prepare (filterRate); // derives every coefficient from the inputs above
}

double VoiceFilterResponse::levelDb (double hz) const noexcept
{
    // A magnitude of 0.5 gives about -6 dB; an exact 0 is raised to 1e-10 first, since log10 (0)
    // is minus infinity.
    return 20.0 * std::log10 (std::max (filter.smallSignalMagnitude (model, hz), 1.0e-10));
}
} // namespace quarlow::dsp
