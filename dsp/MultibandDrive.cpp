/*
 * Splits a signal into three bands, drives each through its own shaper and blends the driven sum
 * with the plain sum of the same bands. Setters store a value, and hand it to the crossover or
 * shaper it concerns, only when it really changes, so repeated calls cost little. Samples go
 * through one at a time or in place by the stretch; both ways leave the signal untouched while
 * disabled. Preparing sets the rate of crossovers and shapers and clears their states.
 */
#include "MultibandDrive.h"

#include "SameBits.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
void MultibandDrive::prepare (double oversampledRate) noexcept
{
    sampleRate = (std::isfinite (oversampledRate) && oversampledRate > 0.0) ? oversampledRate : 44100.0;

    crossover1.prepare (sampleRate);
    crossover2.prepare (sampleRate);
    // The cutoffs are set again from the values kept here because a crossover holds only what its
    // rate allowed. At 44100 Hz a 20000 Hz split is cut to 0.45 x 44100 = 19845 Hz; after a move
    // to 96000 Hz this call restores 20000.
    crossover1.setCutoff (lowCrossover);
    crossover2.setCutoff (highCrossover);
    crossover1.reset();
    crossover2.reset();

    for (auto& shaper : shapers)
        shaper.prepare (sampleRate);

    reset();
}

bool MultibandDrive::hasSameStateAs (const MultibandDrive& o) const noexcept
{
    bool same = sameBits (sampleRate, o.sampleRate) && enabled == o.enabled && sameBits (mix, o.mix)
                && sameBits (lowCrossover, o.lowCrossover) && sameBits (highCrossover, o.highCrossover)
                && crossover1.hasSameStateAs (o.crossover1) && crossover2.hasSameStateAs (o.crossover2);
    for (int band = 0; band < numBands && same; ++band)
    {
        const auto b = (std::size_t) band;
        same = sameBits (bandDrives[b], o.bandDrives[b]) && bandModes[b] == o.bandModes[b] && shapers[b].hasSameStateAs (o.shapers[b]);
    }
    return same;
}

void MultibandDrive::reset() noexcept
{
    crossover1.reset();
    crossover2.reset();
    for (auto& shaper : shapers)
        shaper.reset();
}

void MultibandDrive::setEnabled (bool shouldBeOn) noexcept
{
    if (shouldBeOn == enabled)
        return;
    enabled = shouldBeOn;
    // Clearing on the way out means that switching on again starts from empty filters, not from
    // the signal of long ago.
    if (! enabled)
        reset();
}

void MultibandDrive::setMix (float newMix) noexcept
{
    if (! std::isfinite (newMix))
        return;
    const float clamped = std::clamp (newMix, 0.0f, 1.0f);
    if (std::abs (clamped - mix) > 1.0e-6f)
        mix = clamped;
}

void MultibandDrive::setCrossover (CrossoverPoint point, float hz) noexcept
{
    if (! std::isfinite (hz))
        return;

    const bool low = point == lowCrossoverPoint;
    const float clamped = low ? std::clamp (hz, 20.0f, 2000.0f) : std::clamp (hz, 200.0f, 20000.0f);
    float& stored = low ? lowCrossover : highCrossover;
    if (std::abs (clamped - stored) <= 1.0e-6f)
        return;

    stored = clamped;
    (low ? crossover1 : crossover2).setCutoff (clamped);
}

void MultibandDrive::setBandDrive (int band, float driveDb) noexcept
{
    if (! std::isfinite (driveDb))
        return;
    const auto index = (size_t) clampBand (band);
    const float clamped = std::clamp (driveDb, 0.0f, DriveShaper::maxDriveDb);
    if (std::abs (clamped - bandDrives[index]) <= 1.0e-6f)
        return;
    bandDrives[index] = clamped;
    shapers[index].setDrive (clamped);
}

void MultibandDrive::setBandMode (int band, int mode) noexcept
{
    const auto index = (size_t) clampBand (band);
    // A repeat stops here, so only a real change reaches the shaper and starts a crossfade.
    if (mode == bandModes[index])
        return;
    bandModes[index] = mode;
    shapers[index].selectMode (mode);
}

// Choice 0 and any number without a case follow the main mode.
DriveMode MultibandDrive::resolveBandMode (int bandModeChoice, DriveMode mainMode) noexcept
{
    switch (bandModeChoice)
    {
        case 1: return DriveMode::soft;
        case 2: return DriveMode::diode;
        case 3: return DriveMode::fold;
        default: return mainMode;
    }
}

float MultibandDrive::process (float x) noexcept { return enabled ? processEnabled<true> (x) : x; }

template <bool flush>
inline float MultibandDrive::processEnabled (float x) noexcept
{
    // The crossovers and shapers keep running at mix 0, so that raising the mix picks up live
    // states instead of stale ones.
    const auto bands = splitBandsWith<flush> (x);
    // Dry is the sum of the bands, not x, so it has been through the same crossover filters as
    // wet. With dry 0.4, wet 0.8 and mix 0.25 the result is 0.4 + 0.4 x 0.25 = 0.5.
    const float dry = bands.low + bands.mid + bands.high;
    const float wet = shapers[lowBand].processInline (bands.low)
                      + shapers[midBand].processInline (bands.mid)
                      + shapers[highBand].processInline (bands.high);
    return dry + (wet - dry) * mix;
}

void MultibandDrive::processInPlace (float* samples, int count) noexcept
{
    if (! enabled)
        return;
    // Nothing changes the bands' paths within a stretch but a crossfade, which only a mode
    // change starts: the common case, every band soft and steady, is tested once.
    if (shapers[lowBand].isSteadySoft() && shapers[midBand].isSteadySoft() && shapers[highBand].isSteadySoft())
    {
        // Must keep the same blend as processEnabled; only the shaper call differs.
        for (int i = 0; i < count; ++i)
        {
            const auto bands = splitBandsWith<false> (samples[i]);
            const float dry = bands.low + bands.mid + bands.high;
            const float wet = shapers[lowBand].processSteadySoft (bands.low) + shapers[midBand].processSteadySoft (bands.mid)
                              + shapers[highBand].processSteadySoft (bands.high);
            samples[i] = dry + (wet - dry) * mix;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
            samples[i] = processEnabled<false> (samples[i]);
    }
    // The loops above run with flush off, so tiny filter states are dealt with once here for the
    // whole stretch.
    crossover1.flushTinyStates();
    crossover2.flushTinyStates();
}
} // namespace quarlow::dsp
