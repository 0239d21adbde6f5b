#include "DriveFxMeasurement.h"
#include "dsp/drive/MultibandDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::sineGainDb;

constexpr double rate = 96000.0; // the oversampled rate of a 48 kHz session

qd::MultibandDrive makeDrive (float lowHz, float highHz, float mix)
{
    qd::MultibandDrive unit;
    unit.setCrossover (qd::MultibandDrive::lowCrossoverPoint, lowHz);
    unit.setCrossover (qd::MultibandDrive::highCrossoverPoint, highHz);
    unit.prepare (rate);
    unit.setMix (mix);
    unit.setEnabled (true);
    return unit;
}

std::vector<float> impulseResponse (qd::MultibandDrive& unit, int length)
{
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
        out.push_back (unit.process (n == 0 ? 1.0f : 0.0f));
    return out;
}
} // namespace

// With every band at 0 dB the unit must be transparent in level: the bands sum to an allpass,
// and mixing with the dry signal must not cut notches where the band sum's phase turns.
// Without the low band's phase match the sum dips by up to 9 dB between close crossovers;
// mixing with the raw input instead of the band sum cancels completely at each crossover at
// mix 0.5.
TEST (MultibandDrive, NeutralBandsSumFlatAtAnyMix)
{
    struct Row
    {
        float lowHz, highHz, mix;
    };
    const Row rows[] = { { 200.0f, 2200.0f, 1.0f }, { 600.0f, 800.0f, 1.0f }, { 600.0f, 800.0f, 0.5f },
                         { 60.0f, 8000.0f, 0.3f }, { 300.0f, 1200.0f, 0.0f } };

    for (const auto& row : rows)
        for (double f : { 20.0, 50.0, 100.0, 200.0, 400.0, 600.0, 700.0, 800.0, 1000.0, 2200.0, 5000.0, 10000.0, 20000.0, 40000.0 })
        {
            auto unit = makeDrive (row.lowHz, row.highHz, row.mix);
            const double db = sineGainDb ([&] (float x) { return unit.process (x); }, f, rate);
            EXPECT_NEAR (db, 0.0, 0.01) << row.lowHz << "/" << row.highHz << " Hz at mix " << row.mix << ", " << f << " Hz";
        }
}

TEST (MultibandDrive, BandsSplitAtTheCrossoversWithFourthOrderSlopes)
{
    struct Row
    {
        int band;
        double frequency;
        double expectedDb, toleranceDb;
    };
    // Crossovers at 200 and 2200 Hz.
    const Row rows[] = {
        { 0, 30.0, 0.0, 0.05 },   { 0, 200.0, -6.02, 0.05 }, { 0, 3200.0, -96.0, 6.0 },
        { 1, 200.0, -6.02, 0.1 }, { 1, 663.0, -0.14, 0.1 },    { 1, 2200.0, -6.02, 0.1 },
        { 2, 2200.0, -6.02, 0.05 }, { 2, 20000.0, 0.0, 0.05 }, { 2, 50.0, -150.0, 50.0 },
    };
    for (const auto& row : rows)
    {
        auto unit = makeDrive (200.0f, 2200.0f, 1.0f);
        const double db = sineGainDb ([&] (float x) {
            const auto bands = unit.splitBands (x);
            return row.band == 0 ? bands.low : (row.band == 1 ? bands.mid : bands.high);
        }, row.frequency, rate);
        EXPECT_NEAR (db, row.expectedDb, row.toleranceDb) << "band " << row.band << " at " << row.frequency << " Hz";
    }
}

TEST (MultibandDrive, EachBandIsDrivenByItsOwnShaper)
{
    auto unit = makeDrive (200.0f, 2200.0f, 1.0f);
    unit.setBandMode (qd::MultibandDrive::lowBand, static_cast<int> (qd::DriveMode::soft));
    unit.setBandDrive (qd::MultibandDrive::lowBand, 24.0f);

    // A loud low note is limited to about 1/15.85 (soft at 24 dB); a high tone passes as it was.
    EXPECT_LT (sineGainDb ([&] (float x) { return unit.process (x); }, 40.0, rate), -20.0);
    EXPECT_NEAR (sineGainDb ([&] (float x) { return unit.process (x); }, 8000.0, rate), 0.0, 0.05);

    unit.setBandDrive (qd::MultibandDrive::lowBand, 40.0f);
    EXPECT_FLOAT_EQ (unit.getBandShaper (qd::MultibandDrive::lowBand).getDrive(), 24.0f);

    // Half the mix brings back half of the undriven band.
    unit.setMix (0.5f);
    const double halfMix = sineGainDb ([&] (float x) { return unit.process (x); }, 40.0, rate);
    EXPECT_GT (halfMix, -6.1);
    EXPECT_LT (halfMix, -4.5);
}

TEST (MultibandDrive, BandModesResolveFollowToTheMainDrive)
{
    struct Row
    {
        int choice;
        qd::DriveMode main, expected;
    };
    const Row rows[] = {
        { 0, qd::DriveMode::diode, qd::DriveMode::diode }, { 0, qd::DriveMode::fold, qd::DriveMode::fold },
        { 1, qd::DriveMode::diode, qd::DriveMode::soft },  { 2, qd::DriveMode::soft, qd::DriveMode::diode },
        { 3, qd::DriveMode::soft, qd::DriveMode::fold },   { 9, qd::DriveMode::diode, qd::DriveMode::diode },
    };
    for (const auto& row : rows)
        EXPECT_EQ (qd::MultibandDrive::resolveBandMode (row.choice, row.main), row.expected) << row.choice;

    auto unit = makeDrive (200.0f, 2200.0f, 1.0f);
    unit.setBandMode (qd::MultibandDrive::midBand,
                      static_cast<int> (qd::MultibandDrive::resolveBandMode (0, qd::DriveMode::diode)));
    EXPECT_EQ (unit.getBandShaper (qd::MultibandDrive::midBand).getMode(), qd::DriveMode::diode);
    EXPECT_TRUE (unit.getBandShaper (qd::MultibandDrive::midBand).isCrossfading()) << "a band mode change crossfades";
    EXPECT_EQ (unit.getBandShaper (qd::MultibandDrive::midBand).getCrossfadeLength(), 480);
}

TEST (MultibandDrive, SwitchingOffAndOnStartsFromClearedStates)
{
    auto fresh = makeDrive (200.0f, 2200.0f, 1.0f);
    const auto expected = impulseResponse (fresh, 2000);

    auto unit = makeDrive (200.0f, 2200.0f, 1.0f);
    unsigned seed = 99u;
    for (int n = 0; n < 5000; ++n)
        unit.process (quarlow::test::drivefx::noiseSample (seed));
    unit.setEnabled (false);
    EXPECT_EQ (unit.process (0.25f), 0.25f) << "switched off, the unit passes its input";
    unit.setEnabled (true);
    EXPECT_EQ (impulseResponse (unit, 2000), expected);
}

TEST (MultibandDrive, ControlsAreClampedAndRatesFallBack)
{
    qd::MultibandDrive unit;
    unit.prepare (0.0);
    EXPECT_EQ (unit.getSampleRate(), 44100.0);
    unit.prepare (-5.0);
    EXPECT_EQ (unit.getSampleRate(), 44100.0);

    unit.setCrossover (qd::MultibandDrive::lowCrossoverPoint, 5.0f);
    EXPECT_EQ (unit.getCrossover (qd::MultibandDrive::lowCrossoverPoint), 20.0f);
    unit.setCrossover (qd::MultibandDrive::highCrossoverPoint, 30000.0f);
    EXPECT_EQ (unit.getCrossover (qd::MultibandDrive::highCrossoverPoint), 20000.0f);
    unit.setCrossover (qd::MultibandDrive::highCrossoverPoint, std::nanf (""));
    EXPECT_EQ (unit.getCrossover (qd::MultibandDrive::highCrossoverPoint), 20000.0f);
    unit.setMix (3.0f);
    EXPECT_EQ (unit.getMix(), 1.0f);
    unit.setMix (-1.0f);
    EXPECT_EQ (unit.getMix(), 0.0f);

    // A crossover above 0.45 of the rate is limited there and the unit stays stable.
    unit.setEnabled (true);
    unit.setMix (1.0f);
    float peak = 0.0f;
    for (int n = 0; n < 44100; ++n)
        peak = std::max (peak, std::abs (unit.process (n % 2 == 0 ? 1.0f : -1.0f)));
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 4.0f);
}

// The voice runs the unit a stretch at a time. Over stretches of every length, with settings
// moved between them (a band in another mode fading in, a band at 0 dB, the mix), the stretch
// must give the per-sample outputs to the bit while the signal lives, and after it rings out
// both must rest in the same state.
TEST (MultibandDrive, StretchesGiveThePerSampleOutputsToTheBit)
{
    struct Row
    {
        int band;
        int mode;
        float driveDb;
        float mix;
    };
    // Applied in turn, one before each stretch.
    const Row rows[] = { { qd::MultibandDrive::lowBand, 0, 6.0f, 1.0f },  { qd::MultibandDrive::midBand, 0, 18.0f, 1.0f },
                         { qd::MultibandDrive::highBand, 0, 24.0f, 0.7f }, { qd::MultibandDrive::midBand, 2, 12.0f, 0.7f },
                         { qd::MultibandDrive::lowBand, 1, 9.0f, 0.4f },  { qd::MultibandDrive::highBand, 0, 0.0f, 0.4f },
                         { qd::MultibandDrive::midBand, 0, 3.0f, 0.0f },  { qd::MultibandDrive::highBand, 0, 12.0f, 1.0f },
                         // The fold steady beside a band at 0 dB and a soft one (the fold then runs
                         // four samples at a time): fading in first, then steady over stretches
                         // that end at each place in a group of four.
                         { qd::MultibandDrive::lowBand, 0, 0.0f, 0.8f },  { qd::MultibandDrive::midBand, 2, 12.0f, 0.8f },
                         { qd::MultibandDrive::midBand, 2, 12.0f, 0.8f }, { qd::MultibandDrive::midBand, 2, 24.0f, 0.5f },
                         { qd::MultibandDrive::midBand, 2, 3.0f, 0.5f },  { qd::MultibandDrive::midBand, 2, 3.0f, 1.0f },
                         { qd::MultibandDrive::highBand, 0, 9.0f, 1.0f }, { qd::MultibandDrive::highBand, 0, 9.0f, 0.9f } };
    const int stretches[] = { 1, 3, 64, 257, 480, 2000, 17, 999, 700, 700, 301, 130, 3, 67, 1501, 998 };

    auto perSample = makeDrive (150.0f, 3000.0f, 1.0f);
    auto stretched = perSample;
    std::vector<float> buffer;
    long n = 0;
    for (int repeat = 0; repeat < 2; ++repeat)
        for (std::size_t i = 0; i < std::size (rows); ++i)
        {
            for (auto* unit : { &perSample, &stretched })
            {
                unit->setBandMode (rows[i].band, rows[i].mode);
                unit->setBandDrive (rows[i].band, rows[i].driveDb);
                unit->setMix (rows[i].mix);
            }
            buffer.resize ((std::size_t) stretches[i]);
            const long first = n;
            for (auto& x : buffer)
            {
                // Two sines and a step now and then: every band busy, large and small steps. The
                // fast sine pauses a while now and then, so that the high band's steps are all
                // small for a stretch and then grow again.
                x = static_cast<float> (0.6 * std::sin (0.0041 * (double) n) + ((n / 150) % 3 == 2 ? 0.0 : 0.3) * std::sin (0.37 * (double) n)
                                        + ((n / 300) % 2 == 0 ? 0.0 : 0.25));
                ++n;
            }
            const std::vector<float> input = buffer;
            stretched.processInPlace (buffer.data(), (int) buffer.size());
            for (std::size_t k = 0; k < buffer.size(); ++k)
            {
                const float expected = perSample.process (input[k]);
                ASSERT_EQ (std::memcmp (&expected, &buffer[k], sizeof expected), 0)
                    << "sample " << first + (long) k << ": " << expected << " vs " << buffer[k];
            }
        }
    EXPECT_TRUE (stretched.hasSameStateAs (perSample));

    // Silence: the per-sample form flushes on every sample, the stretch at its end; outputs
    // differ by tiny values at most, and both come to rest in the same state.
    float largest = 0.0f;
    buffer.assign (512, 0.0f);
    for (int block = 0; block < 2000; ++block)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        stretched.processInPlace (buffer.data(), (int) buffer.size());
        for (const float y : buffer)
        {
            largest = std::max (largest, std::abs (y - perSample.process (0.0f)));
            ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL);
        }
    }
    EXPECT_LT (largest, 1.0e-20f);
    EXPECT_TRUE (stretched.hasSameStateAs (perSample));
}

// The voice runs its two sides' units as a pair, both in the lanes of vectors where their
// bands are soft or at 0 dB. Each side must get, to the bit, what its own unit gives sample by
// sample, and be left in the same state, through: units fresh from prepare, bands soft at
// every drive, a band at 0 dB, a band in another mode (which the pair runs unit by unit), a
// mode fading in, the mix and the crossovers moving, silence (every step too small to average
// over), a signal loud enough to leave the tables, and sides that differ or agree.
TEST (MultibandDrive, PairGivesEachSideItsOwnOutputsToTheBit)
{
    struct Row
    {
        int band, mode;
        float driveDb, mix, lowHz;
        double level;   // of the signal; 0 is silence
        double spread;  // of the right side's phase against the left's; 0 gives both the same
        float rightExtraDb = 0.0f; // the right side's band drive above the left's
    };
    // Applied in turn, one before each stretch.
    const Row rows[] = { { 0, 0, 0.0f, 1.0f, 200.0f, 0.7, 0.3 },   { 0, 0, 6.0f, 1.0f, 200.0f, 0.7, 0.3 },
                         { 1, 0, 12.0f, 1.0f, 200.0f, 0.7, 0.3 },  { 2, 0, 6.0f, 0.6f, 200.0f, 0.05, 0.3 },
                         { 1, 0, 24.0f, 0.6f, 300.0f, 3.0, 1.1 },  { 1, 0, 24.0f, 0.6f, 300.0f, 0.0, 0.0 },
                         { 0, 0, 0.0f, 0.6f, 300.0f, 0.01, 0.0 },  { 2, 3, 9.0f, 0.4f, 150.0f, 0.7, 0.5 },
                         { 2, 3, 9.0f, 0.4f, 150.0f, 0.7, 0.5 },   { 2, 1, 9.0f, 0.4f, 150.0f, 0.7, 0.5 },
                         { 1, 0, 3.0f, 1.0f, 150.0f, 0.002, 2.0 }, { 2, 0, 0.0f, 1.0f, 150.0f, 0.4, 0.2 },
                         // The fold steady on both sides (run in lanes): past its fade, loud enough
                         // for half steps beyond a quarter turn, silent, barely moving, the same on both.
                         { 1, 3, 12.0f, 0.8f, 150.0f, 0.7, 0.4 },  { 1, 3, 12.0f, 0.8f, 150.0f, 0.7, 0.4 },
                         { 1, 3, 24.0f, 0.8f, 150.0f, 3.0, 1.3 },  { 1, 3, 24.0f, 0.8f, 150.0f, 0.0, 0.0 },
                         { 1, 3, 2.0f, 0.8f, 150.0f, 1.0e-4, 0.7 }, { 1, 3, 6.0f, 1.0f, 150.0f, 0.5, 0.0 },
                         { 1, 3, 6.0f, 1.0f, 150.0f, 0.5, 0.3, 4.0f },  { 1, 3, 6.0f, 1.0f, 150.0f, 0.5, 0.3, 4.0f } };
    const int stretches[] = { 5, 300, 1, 257, 480, 700, 64, 2, 400, 999, 333, 512, 600, 301, 777, 256, 500, 129, 40, 300 };

    auto pairLeft = makeDrive (200.0f, 2200.0f, 1.0f);
    auto pairRight = pairLeft, ownLeft = pairLeft, ownRight = pairLeft;
    std::vector<float> left, right;
    long n = 0;
    for (int repeat = 0; repeat < 2; ++repeat)
        for (std::size_t i = 0; i < std::size (rows); ++i)
        {
            const auto& row = rows[i];
            for (auto* unit : { &pairLeft, &pairRight, &ownLeft, &ownRight })
            {
                const bool rightSide = unit == &pairRight || unit == &ownRight;
                unit->setBandMode (row.band, row.mode);
                unit->setBandDrive (row.band, row.driveDb + (rightSide ? row.rightExtraDb : 0.0f));
                unit->setMix (row.mix);
                unit->setCrossover (qd::MultibandDrive::lowCrossoverPoint, row.lowHz);
            }
            const auto count = (std::size_t) stretches[i];
            left.resize (count);
            right.resize (count);
            for (std::size_t k = 0; k < count; ++k, ++n)
            {
                // A bass tone with an overtone: every band busy, large and small steps. Silence is
                // +0: the stretch's flush at its end turns a held -0 into +0, which the per-sample
                // form keeps in its input history.
                const auto signal = [&] (double phase)
                {
                    if (row.level == 0.0)
                        return 0.0f;
                    return static_cast<float> (row.level * (0.8 * std::sin (0.006 * (double) n + phase) + 0.3 * std::sin (0.29 * (double) n + 2.0 * phase)));
                };
                left[k] = signal (0.0);
                right[k] = signal (row.spread);
            }
            const auto inLeft = left, inRight = right;
            qd::MultibandDrive::processPairInPlace (pairLeft, pairRight, left.data(), right.data(), (int) count);
            for (std::size_t k = 0; k < count; ++k)
            {
                const float expectedLeft = ownLeft.process (inLeft[k]);
                const float expectedRight = ownRight.process (inRight[k]);
                ASSERT_EQ (std::memcmp (&expectedLeft, &left[k], sizeof (float)), 0) << "row " << i << ", sample " << k << ": " << expectedLeft << " vs " << left[k];
                ASSERT_EQ (std::memcmp (&expectedRight, &right[k], sizeof (float)), 0) << "row " << i << ", sample " << k << ": " << expectedRight << " vs " << right[k];
            }
            // The per-sample form flushes tiny values on every sample, the pair at the end of its
            // stretch: states agree while the signal lives (the rows keep it above 1e-25).
            ASSERT_TRUE (pairLeft.hasSameStateAs (ownLeft)) << "row " << i;
            ASSERT_TRUE (pairRight.hasSameStateAs (ownRight)) << "row " << i;
        }
}
