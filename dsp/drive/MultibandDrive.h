#pragma once

#include "DriveShaper.h"
#include "dsp/filter/LinkwitzRileyCrossover.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quarlow::dsp
{
// Three-band drive: two Linkwitz-Riley crossovers split the signal into low, mid and high,
// each band has its own drive shaper, and the driven bands are mixed with the undriven ones.
// The low band also gets the second crossover's phase, so that the three bands sum to a flat
// allpass; the dry side of the mix is that same sum, so neither the band sum nor the mix can
// cut notches at the crossovers. Runs at the oversampled rate; owns no heap memory.
class MultibandDrive
{
public:
    enum Band
    {
        lowBand = 0,
        midBand = 1,
        highBand = 2,
        numBands = 3
    };

    enum CrossoverPoint
    {
        lowCrossoverPoint = 0,
        highCrossoverPoint = 1
    };

    struct Bands
    {
        float low = 0.0f;
        float mid = 0.0f;
        float high = 0.0f;
    };

    // Stores the rate (44100 when not positive), sets up both crossovers at their stored
    // frequencies and the band shapers' crossfades, then resets.
    void prepare (double oversampledRate) noexcept;

    // Whether this is in exactly the state of another, so that the same inputs give both the
    // same outputs from here on (the voice renders one side for both while they agree).
    bool hasSameStateAs (const MultibandDrive& other) const noexcept;

    // Clears the crossovers and the band shapers' history, ends their crossfades.
    void reset() noexcept;

    // Switching off resets, so that switching on again starts from cleared states.
    void setEnabled (bool shouldBeOn) noexcept;

    // Clamped to [0, 1]; stored on a move beyond 1e-6.
    void setMix (float newMix) noexcept;

    // The low point is clamped to [20, 2000] Hz and the high one to [200, 20000] Hz (each
    // crossover further limits itself to 0.45 of the rate); applied on a move beyond 1e-6.
    void setCrossover (CrossoverPoint point, float hz) noexcept;

    // Clamped to [0, 24] dB; applied on a move beyond 1e-6.
    void setBandDrive (int band, float driveDb) noexcept;

    // A drive mode index; applied through the band shaper's mode selection on any change.
    void setBandMode (int band, int mode) noexcept;

    // The level of each band's diode curve.
    void setDiodeLevel (DiodeLevel level) noexcept
    {
        for (auto& shaper : shapers)
            shaper.setDiodeLevel (level);
    }

    // The drive mode of a band-mode choice: 1, 2, 3 give soft, diode, fold; anything else
    // ("follow") gives the main drive's mode.
    static DriveMode resolveBandMode (int bandModeChoice, DriveMode mainMode) noexcept;

    // Low (phase-matched to the other two), mid and high.
    Bands splitBands (float x) noexcept { return splitBandsWith<true> (x); }

    // Off: x. On: band sum + (driven band sum - band sum) * mix; the crossovers and shapers run
    // at every mix, so moving the mix never meets stale states.
    float process (float x) noexcept;

    // `process` on each of count samples in place: one call for a stretch, so that the states
    // are not reloaded and saved around every sample. The crossovers flush their tiny values
    // once at the end of the stretch instead of on every sample: the same output to the bit
    // while no band value falls below 1e-25.
    void processInPlace (float* samples, int count) noexcept;

    // `processInPlace` on a stereo pair of units, the first on `first`, the second on `second`.
    // Units with the same settings whose bands are each soft and steady or at 0 dB on both
    // sides run as the two lanes of vectors: each lane the scalar arithmetic, to the bit.
    static void processPairInPlace (MultibandDrive& firstUnit, MultibandDrive& secondUnit, float* first, float* second, int count) noexcept;

    bool isEnabled() const noexcept { return enabled; }
    float getMix() const noexcept { return mix; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getCrossover (CrossoverPoint point) const noexcept { return point == lowCrossoverPoint ? lowCrossover : highCrossover; }
    const DriveShaper& getBandShaper (int band) const noexcept { return shapers[(size_t) clampBand (band)]; }

private:
    // With flush false, `splitBands` without the crossovers' flush on each sample (processInPlace
    // flushes their states once at the end of its stretch).
    // A stretch takes its samples two at a time (see LinkwitzRileyCrossover::Turn).
    using Turn = LinkwitzRileyCrossover::Turn;
    template <bool flush, Turn turn = Turn::shift>
    Bands splitBandsWith (float x) noexcept
    {
        const auto first = flush ? crossover1.split (x) : crossover1.splitUnflushed<turn> (x);
        const auto second = flush ? crossover2.split (first.high) : crossover2.splitUnflushed<turn> (first.high);
        const double low = flush ? crossover2.allpass (first.low) : crossover2.allpassUnflushed<turn> (first.low);
        return { static_cast<float> (low), static_cast<float> (second.low), static_cast<float> (second.high) };
    }

    // Inlined into both callers (a sample, a stretch); the whole band path in one body.
    template <bool flush, Turn turn = Turn::shift>
    [[gnu::always_inline]] float processEnabled (float x) noexcept;
    // processInPlace while every band is steady (soft, fold or at 0 dB): see there.
    void processSteadyBands (float* samples, int count) noexcept;
    // Whether processPairInPlace can run the two in lanes.
    static bool runAsLanes (const MultibandDrive& a, const MultibandDrive& b) noexcept;
    // Whether a band's shapers on the two sides run the same steady soft curve.
    static bool bandRunsSoftInLanes (const DriveShaper& s, const DriveShaper& t) noexcept;
    // The pair in lanes over a stretch. Bit n of softBands: band n is soft on both sides; of
    // ownBands: its shapers take any other path, each side's own shaper sample by sample; in
    // neither: it passes at 0 dB on both.
    template <unsigned softBands, unsigned ownBands>
    static void processLanes (MultibandDrive& a, MultibandDrive& b, float* first, float* second, int count) noexcept;
    using Kernel = void (*) (MultibandDrive&, MultibandDrive&, float*, float*, int) noexcept;
    template <std::size_t... index>
    static constexpr std::array<Kernel, sizeof...(index)> makeKernels (std::index_sequence<index...>) noexcept;
    static const std::array<Kernel, 64> kernels;
    static int clampBand (int band) noexcept { return band < 0 ? 0 : (band >= numBands ? numBands - 1 : band); }

    double sampleRate = 44100.0;
    bool enabled = false;
    float mix = 1.0f;
    float lowCrossover = 200.0f;
    float highCrossover = 2200.0f;
    std::array<float, numBands> bandDrives { 0.0f, 0.0f, 0.0f };
    std::array<std::int32_t, numBands> bandModes { 0, 0, 0 };
    LinkwitzRileyCrossover crossover1, crossover2;
    std::array<DriveShaper, numBands> shapers;
};
} // namespace quarlow::dsp
