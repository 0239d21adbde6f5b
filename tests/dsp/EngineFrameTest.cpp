/*
 * Checks the output meter on hand-made buffers, and the engine's controller, note and parameter
 * access through a complete processor. The falling level lives in the meter from one update to the
 * next, so in the first test each expected value depends on all the updates before it and the
 * steps cannot be reordered. The peak search is tested apart from that state, through a static
 * call. Each engine test builds its own processor, so no notes or wheel positions carry over
 * between them.
 */
#include "dsp/engine/OutputMeter.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST (OutputMeter, RisesAtOnceAndFallsAt24DbPerSecond)
{
    quarlow::dsp::OutputMeter meter;
    EXPECT_EQ (meter.getLevelDb(), -120.0f);

    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    buffer.setSample (1, 10, -1.0f);
    // The only non-zero sample is negative and in the second channel, so 0 dB needs both the
    // magnitude and a search of all channels.
    EXPECT_NEAR (meter.update (buffer, 48000.0), 0.0f, 1.0e-6f);

    buffer.clear(); // flagged as cleared: reads as a peak of 0
    // 480 samples at 48 kHz last 10 ms, and 24 dB per second over 10 ms is 0.24 dB a block: -1.2
    // dB after five.
    for (int block = 1; block <= 5; ++block)
        EXPECT_NEAR (meter.update (buffer, 48000.0), -0.24f * block, 1.0e-4f);

    // Counting goes on from the five blocks above, so 100 blocks make one second and -24 dB. The
    // tolerance is wider because rounding adds up over the steps.
    for (int block = 6; block <= 100; ++block)
        meter.update (buffer, 48000.0);
    EXPECT_NEAR (meter.getLevelDb(), -24.0f, 1.0e-3f);
    buffer.setSample (0, 0, 0.5f); // a new peak above the falling level: straight up to it
    EXPECT_NEAR (meter.update (buffer, 48000.0), 20.0f * std::log10 (0.5f), 1.0e-4f);

    buffer.clear();
    // Unbounded, this many blocks would fall by 24000 dB, so the exact -120 shows the floor
    // holding.
    for (int block = 0; block < 100000; ++block)
        meter.update (buffer, 48000.0);
    EXPECT_EQ (meter.getLevelDb(), -120.0f);
    EXPECT_EQ (meter.update (buffer, 0.0), -120.0f) << "an unknown rate falls 1 dB a block, never below the floor";
}

TEST (OutputMeter, PeakIsTheLargestMagnitudeOfAnyChannel)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        int channels, numSamples;
        float background; // every sample alternates -b, 0, +b
        int channel, index;
        float value, peak; // peak NaN: not finite
    };
    // Peaks sit at the first and last sample as well as inside, and lengths 37 and 5 leave a
    // remainder for a loop working in fours or eights. In the last row -0.0 replaces one
    // background sample, so the peak remains 0.125.
    const Row rows[] = {
        { 2, 256, 0.125f, 0, 0, 0.25f, 0.25f },   { 2, 256, 0.125f, 1, 255, -0.75f, 0.75f }, { 2, 37, 0.125f, 1, 36, -1.5f, 1.5f },
        { 1, 5, 0.0f, 0, 2, -1.0e-30f, 1.0e-30f }, { 2, 256, 0.125f, 0, 100, -inf, inf },     { 2, 256, 0.125f, 1, 7, nan, nan },
        { 2, 256, 0.125f, 0, 9, -0.0f, 0.125f },
    };
    for (const auto& row : rows)
    {
        juce::AudioBuffer<float> buffer (row.channels, row.numSamples);
        for (int c = 0; c < row.channels; ++c)
            for (int i = 0; i < row.numSamples; ++i)
                buffer.setSample (c, i, row.background * static_cast<float> ((i % 3) - 1));
        buffer.setSample (row.channel, row.index, row.value);
        const float peak = quarlow::dsp::OutputMeter::peakOf (buffer);
        // NaN equals nothing, itself included, so that row can only ask for a non-finite result.
        // The infinite row can still be compared exactly.
        if (std::isnan (row.peak))
            EXPECT_FALSE (std::isfinite (peak)) << row.index;
        else
            EXPECT_EQ (peak, row.peak) << row.index;
    }
}

TEST (EngineFrame, ControllerSettersClampTheirInput)
{
    QuarlowAudioProcessor processor;
    auto& engine = processor.engine;

    struct Row
    {
        int wheel;
        float semitones;
    };
    // The wheel has 14 bits centred on 8192, over 2 semitones each way: (16383 - 8192) / 8192 * 2
    // = 1.99976, so the top stays just short of 2. The last two rows must give the same as the
    // nearest end.
    const Row rows[] = { { 0, -2.0f }, { 8192, 0.0f }, { 16383, 1.99976f }, { -500, -2.0f }, { 40000, 1.99976f } };
    for (const auto& row : rows)
    {
        engine.setPitchWheel (row.wheel);
        EXPECT_NEAR (engine.getPitchBendSemitones(), row.semitones, 1.0e-5f) << row.wheel;
    }

    engine.setModWheel (1.7f);
    EXPECT_EQ (engine.getModWheel(), 1.0f);
    engine.setModWheel (-0.3f);
    EXPECT_EQ (engine.getModWheel(), 0.0f);
    engine.setChannelPressure (0.25f);
    EXPECT_EQ (engine.getChannelPressure(), 0.25f);

    engine.noteOn (45, 0.8f, false);
    EXPECT_EQ (engine.getCurrentNote(), 45);
    engine.noteOff();
    EXPECT_EQ (engine.getCurrentNote(), -1);
    engine.noteOn (45, 0.8f, false);
    // The note is still held here, so reset() alone has to bring back -1, the value for no note.
    engine.reset();
    EXPECT_EQ (engine.getCurrentNote(), -1);
}

TEST (EngineFrame, ParameterSourceFallsBackForUnknownIds)
{
    QuarlowAudioProcessor processor;
    const auto& source = processor.engine.getParameterSource();
    EXPECT_NE (source.getRawParameterValue ("filterCutoff"), nullptr);
    EXPECT_EQ (source.getRawParameterValue ("noSuchParameter"), nullptr);

    // Four different values, so a field lost or swapped on the way through shows up.
    const juce::NormalisableRange<float> fallback (3.0f, 7.0f, 0.5f, 2.0f);
    const auto range = source.getParameterRange ("noSuchParameter", fallback);
    EXPECT_EQ (range.start, 3.0f);
    EXPECT_EQ (range.end, 7.0f);
    EXPECT_EQ (range.interval, 0.5f);
    EXPECT_EQ (range.skew, 2.0f);
    // A known id must ignore the fallback, whose end is 7.
    EXPECT_EQ (source.getParameterRange ("filterCutoff", fallback).end, 20000.0f);
}
