// The latency the synth reports is the delay its voice gives the sound. The only part of the
// path that delays everything is the 2x oversampler's decimator; its delay is flat over the
// fundamentals the synth plays, about one and a half samples, whatever the rate. A plain
// tone, started as a cosine at its note-on, comes out that late.
#include "VoiceTestRig.h"
#include "support/ToneArrival.h"

#include "dsp/filter/HalfBandDecimator.h"

#include <gtest/gtest.h>

using namespace quarlow::test;

namespace
{
// The rates hosts and interfaces offer, from the lowest the synth is used at to its highest.
constexpr double supportedRates[] { 8000.0,   11025.0,  16000.0,  22050.0,  32000.0,  44100.0,  48000.0, 88200.0,
                                    96000.0,  176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0 };
} // namespace

TEST (VoiceLatency, IsTheDecimatorsDelayOverTheBassFundamentalsToTheNearestSample)
{
    quarlow::dsp::HalfBandDecimator decimator;
    decimator.prepare (64);
    VoiceRig rig;
    for (const double rate : supportedRates)
    {
        rig.processor.prepareToPlay (rate, 256);
        const int reported = rig.engine().getLatencySamples();
        EXPECT_EQ (rig.processor.getLatencySamples(), reported) << rate;
        // Fundamentals from 20 Hz up to a bass's top, 300 Hz (about D4).
        for (double hz = 20.0; hz <= 300.0; hz *= 1.25)
            EXPECT_EQ (std::lround (decimator.groupDelay (hz / rate)), reported) << rate << " Hz rate, " << hz << " Hz";
    }
}

TEST (VoiceLatency, APlainToneArrivesAtTheReportedLatency)
{
    quarlow::dsp::HalfBandDecimator decimator;
    decimator.prepare (64);
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        VoiceRig rig (rate, 256);
        for (const auto& setting : plainToneProbe)
            rig.processor.apvts.getParameter (setting.id)->setValueNotifyingHost (0.0f);
        const int note = probeNote (rate);
        rig.engine().noteOn (note, 1.0f, false);
        const auto out = rig.renderVoice (0.15).left;
        const auto arrival = measureToneArrival (out, 0, rate, noteHz (note), static_cast<std::size_t> (0.02 * rate), out.size());

        ASSERT_NEAR (arrival.hz, noteHz (note), 0.01) << rate;
        EXPECT_NEAR (arrival.delaySamples, decimator.groupDelay (0.0), 0.06) << rate << ": the decimator's delay, nothing more";
        EXPECT_LE (std::abs (arrival.delaySamples - rig.engine().getLatencySamples()), 0.5) << rate;
    }
}
