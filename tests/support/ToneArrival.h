#pragma once

// How late a plain tone comes out of the synth, measured the way a host's delay compensation
// sees it. A synth has no input to line its output up with; what it delays is the sound it makes
// itself. A note whose oscillator restarts as a cosine at its note-on sample is such a sound:
// the steady tone that follows, fitted as a cosine, tells at which sample it really started.
// The amplitude envelope is applied at the host rate, undelayed, so the tone's phase, not its
// onset, shows the delay. A tone at a twenty-fourth of the rate keeps the voice's DC blockers
// (10 and 15 Hz) from moving its phase by more than about a twentieth of a sample, and lies
// where the decimator's delay is still that of the low fundamentals.

#include <cmath>
#include <cstddef>
#include <vector>

namespace quarlow::test
{
// The probe: the init sound with these settings at their lowest, so that oscillator 1's plain
// cosine reaches the output with nothing but the voice's own path in between (no DCW, no filter,
// no drive, no character stage, an attack of a millisecond). Parameter id, display name and
// lowest value.
struct ProbeSetting
{
    const char* id;
    const char* name;
    double lowest;
};
inline constexpr ProbeSetting plainToneProbe[] = {
    { "osc1DcwDepth", "osc 1 dcw", 0.0 }, { "filterEnabled", "filter enabled", 0.0 }, { "character", "character", 0.0 },
    { "driveMix", "drive mix", 0.0 },     { "ampAttack", "amp attack", 0.001 },
};

// The MIDI note nearest a twenty-fourth of the rate, and its frequency in equal temperament.
inline int probeNote (double rate) { return static_cast<int> (std::lround (69.0 + 12.0 * std::log2 (rate / 24.0 / 440.0))); }
inline double noteHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

struct ToneArrival
{
    double delaySamples = NAN; // after the note-on, modulo a period, in (-period/2, period/2]
    double hz = 0.0;           // the tone's frequency as fitted
    double amplitude = 0.0;
};

namespace tone_arrival_detail
{
// Least squares of x[i] over c + a cos(w t) + b sin(w t), t = i - origin, i in [from, to).
inline void fit (const std::vector<float>& x, double origin, std::size_t from, std::size_t to, double w, double& a, double& b)
{
    double m[3][4] {};
    for (std::size_t i = from; i < to; ++i)
    {
        const double t = static_cast<double> (i) - origin;
        const double basis[3] { 1.0, std::cos (w * t), std::sin (w * t) };
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
            m[r][3] += basis[r] * static_cast<double> (x[i]);
        }
    }
    for (int p = 0; p < 3; ++p) // Gauss-Jordan; the matrix is well conditioned over many periods
        for (int r = 0; r < 3; ++r)
            if (r != p)
            {
                const double f = m[r][p] / m[p][p];
                for (int c = p; c < 4; ++c)
                    m[r][c] -= f * m[p][c];
            }
    a = m[1][3] / m[1][1];
    b = m[2][3] / m[2][2];
}

inline double wrapAngle (double angle)
{
    return angle - 2.0 * M_PI * std::round (angle / (2.0 * M_PI));
}
} // namespace tone_arrival_detail

// Fits the tone in samples [from, to) as a cosine that started at sample noteOn with phase 0,
// its frequency refined from nominalHz by the drift of its phase across the stretch.
inline ToneArrival measureToneArrival (const std::vector<float>& x, std::size_t noteOn, double rate, double nominalHz,
                                       std::size_t from, std::size_t to)
{
    using namespace tone_arrival_detail;
    ToneArrival result;
    if (to > x.size() || from + 16 >= to)
        return result;
    const double origin = static_cast<double> (noteOn);
    double w = 2.0 * M_PI * nominalHz / rate;
    const std::size_t middle = (from + to) / 2;
    for (int pass = 0; pass < 4; ++pass)
    {
        double a1, b1, a2, b2;
        fit (x, origin, from, middle, w, a1, b1);
        fit (x, origin, middle, to, w, a2, b2);
        // A cosine delayed by d, fitted at a frequency w that is off by e, shows the phase
        // w d - e t around t: its drift between the halves gives e.
        const double drift = wrapAngle (std::atan2 (b2, a2) - std::atan2 (b1, a1));
        w -= drift / (0.5 * static_cast<double> (to - from));
    }
    double a, b;
    fit (x, origin, from, to, w, a, b);
    result.delaySamples = wrapAngle (std::atan2 (b, a)) / w;
    result.hz = w * rate / (2.0 * M_PI);
    result.amplitude = std::hypot (a, b);
    return result;
}
} // namespace quarlow::test
