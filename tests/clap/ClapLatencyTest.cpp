// The latency a CLAP host reads is when the synth's sound really comes: a plain tone, started as
// a cosine at its note-on, fitted where it has settled, arrives within half a sample of it.
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"
#include "support/ToneArrival.h"

#include <gtest/gtest.h>

using namespace quarlow::clap_test;

// Each rate gets a fresh plug-in, because the latency is read after activation and may differ
// between rates.
TEST (ClapLatency, APlainToneArrivesAtTheReportedLatency)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        constexpr std::uint32_t blockSize = 512;
        ModulePlugin m;
        m.plugin.start (rate, blockSize);
        const auto reported = m.plugin.latency->get (m.plugin.plugin);

        // The probe settings go in as a block of their own before the note, so the tone starts
        // with them already applied.
        InputEvents probe;
        for (const auto& setting : quarlow::test::plainToneProbe)
            probe.paramValue (0, expectedClapId (setting.id), setting.lowest);
        m.plugin.process (m.output, blockSize, &probe);

        const int note = quarlow::test::probeNote (rate);
        constexpr std::uint32_t noteAt = 100;
        std::vector<float> out;
        // Whole blocks are gathered until 0.15 s is covered: at 44.1 kHz that is 6615 samples, so
        // 13 blocks or 6656.
        while (out.size() < static_cast<std::size_t> (0.15 * rate))
        {
            InputEvents in;
            if (out.empty())
                in.noteOn (noteAt, note, 1.0);
            m.plugin.process (m.output, blockSize, &in);
            out.insert (out.end(), m.output.left.begin(), m.output.left.begin() + blockSize);
        }
        // The fit starts 20 ms after the note-on, at sample 1060 for 48 kHz, to leave the attack
        // out.
        const auto arrival = quarlow::test::measureToneArrival (out, noteAt, rate, quarlow::test::noteHz (note),
                                                                static_cast<std::size_t> (noteAt + 0.02 * rate), out.size());
        ASSERT_NEAR (arrival.hz, quarlow::test::noteHz (note), 0.01) << rate;
        EXPECT_GT (arrival.delaySamples, 1.3) << rate << ": the oversampler's decimator delays it by about 1.5";
        EXPECT_LT (arrival.delaySamples, 1.6) << rate;
        // Half a sample is the closest a whole number can promise: an arrival after 1.55 passes
        // with 2 reported and fails with 1.
        EXPECT_LE (std::abs (arrival.delaySamples - reported), 0.5) << rate << ": reported " << reported << ", arrives after "
                                                                    << arrival.delaySamples;
    }
}
