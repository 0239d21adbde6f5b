// Rates the synth does not play at, and buffers it cannot get: the processor refuses quickly,
// stays silent whatever it is sent, says so once, and plays again after a good preparation.
#include "processor/QuarlowAudioProcessor.h"
#include "processor/SampleRateLimit.h"
#include "support/AllocationGuard.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
// The peak of a few blocks with a note held from the first.
float peakOfANote (QuarlowAudioProcessor& processor, int block = 512)
{
    float peak = 0.0f;
    for (int b = 0; b < 8; ++b)
    {
        // A new JUCE buffer holds undefined samples, so a peak of exactly 0 requires the processor
        // to write the silence itself.
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        // No note-off follows, so the key is still down when this returns, and a later call on the
        // same processor strikes it again.
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.9f), 0);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                peak = std::max (peak, std::abs (buffer.getSample (c, i)));
    }
    return peak;
}

// JUCE's prepareToPlay does not set the rate and block size that the base class reports, so they
// are stored first, as a host wrapper does.
void prepare (QuarlowAudioProcessor& processor, double rate, int block = 512)
{
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
}
} // namespace

TEST (PreparationRefusal, RatesItDoesNotPlayAtLeaveItSilentAndAreReportedOnce)
{
    // NaN fails every ordered comparison, so a plain "too low or too high" check would let it
    // through. The last two values are above zero as doubles but become 0 when narrowed to float.
    const double rates[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             quarlow::highestSampleRate * 1.0001, 1.0e7, 1.0e10, 0.5, 1.0e-37, 1.0e-300,
                             std::numeric_limits<double>::denorm_min() };
    for (const double rate : rates)
    {
        QuarlowAudioProcessor processor;
        const quarlow::test::CapturedLog log;
        prepare (processor, rate);
        // Repeating the same bad rate must add no second line to the log.
        prepare (processor, rate);
        EXPECT_FALSE (processor.isReadyToPlay()) << rate;
        EXPECT_EQ (peakOfANote (processor), 0.0f) << rate;
        ASSERT_EQ (log.lines.size(), 1) << rate;
        EXPECT_TRUE (log.lines[0].contains ("sample rate")) << log.lines[0];
        EXPECT_TRUE (log.lines[0].contains ("768000")) << log.lines[0];

        // A good rate afterwards plays; a bad one after it is reported again.
        prepare (processor, 48000.0);
        EXPECT_TRUE (processor.isReadyToPlay());
        EXPECT_GT (peakOfANote (processor), 1.0e-3f) << rate;
        // The good preparation in between makes the refusal news again: one line from the first
        // pair plus one from here gives 2.
        prepare (processor, rate);
        EXPECT_EQ (log.lines.size(), 2) << rate;
        EXPECT_EQ (peakOfANote (processor), 0.0f) << rate;
    }
}

TEST (PreparationRefusal, TheHighestRatePlays)
{
    QuarlowAudioProcessor processor;
    // Eight blocks of 4096 are 32768 samples, about 43 ms at 768 kHz; the default 512 would give
    // the note only about 5 ms to be heard.
    prepare (processor, quarlow::highestSampleRate, 4096);
    EXPECT_TRUE (processor.isReadyToPlay());
    EXPECT_GT (peakOfANote (processor, 4096), 1.0e-3f);
}

TEST (PreparationRefusal, BuffersThatCannotBeHadLeaveItSilentInsteadOfThrowing)
{
    QuarlowAudioProcessor processor;
    prepare (processor, 48000.0);
    // Shows that the processor did play, so the later silence comes from the failed preparation.
    ASSERT_GT (peakOfANote (processor), 1.0e-3f);

    const quarlow::test::CapturedLog log;
    {
        // The inner scope lifts the limit before the checks and the retry below.
        const quarlow::test::AllocationLimit outOfMemory (64 * 1024);
        EXPECT_NO_THROW (prepare (processor, 96000.0, 2048));
    }
    EXPECT_FALSE (processor.isReadyToPlay());
    EXPECT_EQ (peakOfANote (processor, 2048), 0.0f);
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_TRUE (log.lines[0].contains ("memory")) << log.lines[0];

    // The arguments match the refused call, so a failed preparation must not count as already
    // done.
    prepare (processor, 96000.0, 2048);
    EXPECT_GT (peakOfANote (processor, 2048), 1.0e-3f);
}

TEST (PreparationRefusal, ANeverPreparedProcessorIsSilent)
{
    QuarlowAudioProcessor processor;
    EXPECT_FALSE (processor.isReadyToPlay());
    EXPECT_EQ (peakOfANote (processor), 0.0f);
}
