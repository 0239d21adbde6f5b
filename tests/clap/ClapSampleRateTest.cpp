// Sample rates the synth does not play at, and preparations whose memory cannot be had: activate
// answers false with a line in the host's log, at once, and the host can activate again at a
// rate that plays.
#include "AudioMeasures.h"
#include "ClapModule.h"
#include "PluginUnderTest.h"
#include "RecordingProcessor.h"
#include "TestHost.h"
#include "WrappedProcessor.h"
#include "processor/SampleRateLimit.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

using namespace quarlow::clap_test;

TEST (ClapSampleRates, RatesItDoesNotPlayAtAreRefusedWithALogLine)
{
    const EntryScope scope;
    const double rates[] = { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             quarlow::highestSampleRate + 1.0, 1.0e7, 1.0e9, 1.0e10,
                             // Below one sample a second: the effects' steps per sample overflow.
                             0.5, 1.0e-37, 1.0e-300, std::numeric_limits<double>::denorm_min() };
    for (const double rate : rates)
    {
        TestHost host;
        PluginUnderTest plugin (scope.factory(), host);
        ASSERT_TRUE (plugin.init());
        EXPECT_FALSE (plugin.activate (rate, 1, 4096)) << rate;
        ASSERT_EQ (host.logLines().size(), 1u) << rate;
        // A finite rate is named in the line; the ones below zero are the host's fault.
        if (rate > 0.0)
        {
            EXPECT_TRUE (host.logged ("768000")) << host.logLines()[0].text;
        }
        EXPECT_FALSE (plugin.startProcessing()) << rate;

        // The host may try again at a rate that plays.
        host.clearLog();
        plugin.start (48000.0, 512);
        StereoOutput output;
        InputEvents in;
        in.noteOn (0, 45);
        plugin.process (output, 512, &in);
        EXPECT_GT (peakOf (output.left, 0, 512), audible) << rate;
    }
}

TEST (ClapSampleRates, TheHighestRatePlays)
{
    const EntryScope scope;
    TestHost host;
    PluginUnderTest plugin (scope.factory(), host);
    plugin.start (quarlow::highestSampleRate, 4096);
    StereoOutput output;
    InputEvents in;
    in.noteOn (0, 45);
    plugin.process (output, 4096, &in);
    EXPECT_GT (peakOf (output.left, 0, 4096), audible);
    EXPECT_TRUE (host.logLines().empty());
}

namespace
{
// A processor whose buffers cannot be had at any rate above 100 kHz.
class OutOfMemoryAtHighRates final : public RecordingProcessor
{
public:
    void prepareToPlay (double rate, int) override
    {
        if (rate > 100000.0)
            throw std::bad_alloc();
    }
};
} // namespace

TEST (ClapSampleRates, APreparationThatRunsOutOfMemoryIsRefusedNotFatal)
{
    Wrapped<OutOfMemoryAtHighRates> wrapped { std::make_unique<OutOfMemoryAtHighRates>() };
    TestHost& host = wrapped.host;
    PluginUnderTest& plugin = *wrapped.plugin;
    ASSERT_TRUE (plugin.init());
    EXPECT_FALSE (plugin.activate (192000.0, 1, 512));
    EXPECT_TRUE (host.logged ("memory"));
    EXPECT_TRUE (plugin.activate (96000.0, 1, 512));
}
