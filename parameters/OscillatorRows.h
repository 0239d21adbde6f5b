#pragma once

#include "ParameterTable.h"

#include <array>

namespace quarlow::params
{
// The rows of one of the two oscillators, for code that serves either.
struct OscillatorRows
{
    const Parameter& wave;
    const Parameter& dcwDepth;
    const Parameter& dcwAttack;
    const Parameter& dcwDecay;
    const Parameter& dcwSustain;
    const Parameter& dcwRelease;
    const Parameter& level;
    const Parameter& pulseWidth;
    const Parameter& semitone;
    const Parameter& fine;

    // All settings of the oscillator, in the order a copy and the LINKED mirror carry them over.
    constexpr std::array<const Parameter*, 10> settings() const noexcept
    {
        return { &wave, &dcwDepth, &dcwAttack, &dcwDecay, &dcwSustain, &dcwRelease, &level, &pulseWidth, &semitone, &fine };
    }
};

inline constexpr OscillatorRows oscillator1 { osc1Wave,       osc1DcwDepth, osc1DcwAttack,  osc1DcwDecay,   osc1DcwSustain,
                                              osc1DcwRelease, osc1Level,    osc1PulseWidth, osc1Semitone,   osc1Fine };
inline constexpr OscillatorRows oscillator2 { osc2Wave,       osc2DcwDepth, osc2DcwAttack,  osc2DcwDecay,   osc2DcwSustain,
                                              osc2DcwRelease, osc2Level,    osc2PulseWidth, osc2Semitone,   osc2Fine };

// Oscillator 1 or 2 (any number but 2 gives oscillator 1).
constexpr const OscillatorRows& oscillatorRows (int oscillator) noexcept { return oscillator == 2 ? oscillator2 : oscillator1; }
} // namespace quarlow::params
