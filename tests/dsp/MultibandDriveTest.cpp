#include "dsp/MultibandDrive.h"
#include "DriveFxMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::sineGainDb;

constexpr double rate = 96000.0; // the oversampled rate of a 48 kHz session

qd::MultibandDrive makeUnit (float lowHz, float highHz, float mix)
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
            auto unit = makeUnit (row.lowHz, row.highHz, row.mix);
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
        auto unit = makeUnit (200.0f, 2200.0f, 1.0f);
        const double db = sineGainDb ([&] (float x) {
            const auto bands = unit.splitBands (x);
            return row.band == 0 ? bands.low : (row.band == 1 ? bands.mid : bands.high);
        }, row.frequency, rate);
        EXPECT_NEAR (db, row.expectedDb, row.toleranceDb) << "band " << row.band << " at " << row.frequency << " Hz";
    }
}

TEST (MultibandDrive, EachBandIsDrivenByItsOwnShaper)
{
    auto unit = makeUnit (200.0f, 2200.0f, 1.0f);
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

    auto unit = makeUnit (200.0f, 2200.0f, 1.0f);
    unit.setBandMode (qd::MultibandDrive::midBand,
                      static_cast<int> (qd::MultibandDrive::resolveBandMode (0, qd::DriveMode::diode)));
    EXPECT_EQ (unit.getBandShaper (qd::MultibandDrive::midBand).getMode(), qd::DriveMode::diode);
    EXPECT_TRUE (unit.getBandShaper (qd::MultibandDrive::midBand).isCrossfading()) << "a band mode change crossfades";
    EXPECT_EQ (unit.getBandShaper (qd::MultibandDrive::midBand).getCrossfadeLength(), 480);
}

TEST (MultibandDrive, SwitchingOffAndOnStartsFromClearedStates)
{
    auto fresh = makeUnit (200.0f, 2200.0f, 1.0f);
    const auto expected = impulseResponse (fresh, 2000);

    auto unit = makeUnit (200.0f, 2200.0f, 1.0f);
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
