/*
 * Checks how envelope settings are read, modulated and compared for changes. A parameter group
 * looks up its four values by prefix in a source and reads them as one set of ADSR parameters;
 * modulation turns such a set into another; the cache tells whether a set differs from the last
 * one it took. The three are tested separately, the group against a small in-memory source. The
 * cache test is one sequence in which each answer depends on the calls before it.
 */
#include "dsp/envelopes/EnvelopeModulation.h"
#include "dsp/envelopes/EnvelopeParameterCache.h"
#include "dsp/envelopes/EnvelopeParameterGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace quarlow::dsp;
using Parameters = juce::ADSR::Parameters;

TEST (EnvelopeModulation, TimesMoveInOctavesAndSustainIsOffsetAndClamped)
{
    struct Row
    {
        Parameters base;
        EnvelopeModulation modulation;
        Parameters expected;
    };
    // Values run attack, decay, sustain, release. A time is multiplied by 2 to the power of its
    // octaves, so in the fourth row decay becomes 0.3 * 1.414 = 0.424 s and release 2 * 0.5 = 1 s,
    // while sustain is added to and kept within 0 to 1.
    const Row rows[] {
        { { 0.5f, 0.3f, 0.6f, 2.0f }, { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.5f, 0.3f, 0.6f, 2.0f } },
        { { 0.5f, 0.3f, 0.6f, 2.0f }, { 1.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 0.3f, 0.6f, 2.0f } },     // +1 octave doubles
        { { 0.4f, 0.3f, 0.6f, 2.0f }, { -2.0f, 0.0f, 0.0f, 0.0f }, { 0.1f, 0.3f, 0.6f, 2.0f } },    // -2 octaves quarter
        { { 0.5f, 0.3f, 0.6f, 2.0f }, { 0.0f, 0.5f, 0.0f, -1.0f }, { 0.5f, 0.3f * 1.4142135f, 0.6f, 1.0f } },
        { { 0.5f, 0.3f, 0.8f, 2.0f }, { 0.0f, 0.0f, 0.5f, 0.0f }, { 0.5f, 0.3f, 1.0f, 2.0f } },     // 0.8 + 0.5 -> 1
        { { 0.5f, 0.3f, 0.3f, 2.0f }, { 0.0f, 0.0f, -0.5f, 0.0f }, { 0.5f, 0.3f, 0.0f, 2.0f } },    // clamped at 0
        { { 0.5f, 0.3f, 0.5f, 2.0f }, { 0.0f, 0.0f, 0.25f, 0.0f }, { 0.5f, 0.3f, 0.75f, 2.0f } },
        { { 0.0f, 0.0f, 0.5f, 0.0f }, { 3.0f, 3.0f, 0.0f, 3.0f }, { 0.0f, 0.0f, 0.5f, 0.0f } },     // no time stays no time
    };

    for (const auto& row : rows)
    {
        const auto p = modulateEnvelope (row.base, row.modulation);
        EXPECT_FLOAT_EQ (p.attack, row.expected.attack);
        EXPECT_FLOAT_EQ (p.decay, row.expected.decay);
        EXPECT_FLOAT_EQ (p.sustain, row.expected.sustain);
        EXPECT_FLOAT_EQ (p.release, row.expected.release);
    }

    // Four different amounts, so that any mix-up in the order of the array is caught.
    const float amounts[] { 1.0f, 2.0f, 0.5f, -1.0f };
    const auto m = EnvelopeModulation::fromAmounts (amounts);
    EXPECT_EQ (m.attackOctaves, 1.0f);
    EXPECT_EQ (m.decayOctaves, 2.0f);
    EXPECT_EQ (m.sustainOffset, 0.5f);
    EXPECT_EQ (m.releaseOctaves, -1.0f);
}

TEST (EnvelopeParameterCache, ReportsOnlyRealChanges)
{
    EnvelopeParameterCache cache;
    const Parameters p { 0.1f, 0.2f, 0.5f, 0.3f };

    EXPECT_TRUE (cache.update (p)); // nothing cached yet
    EXPECT_FALSE (cache.update (p));

    auto q = p;
    q.release = std::nextafter (q.release, 1.0f); // exact comparison: the smallest change counts
    EXPECT_TRUE (cache.update (q));
    EXPECT_FALSE (cache.update (q));
    // The changed release is already cached, so sustain is the only difference the next update can
    // report.
    q.sustain = 0.6f;
    EXPECT_TRUE (cache.update (q));

    // Storing replaces the cached set without reporting it, so the same values are then no change.
    cache.store (p);
    EXPECT_FALSE (cache.update (p));
    // After this even identical values count as changed, which lets a caller force them to be
    // applied again.
    cache.invalidate();
    EXPECT_FALSE (cache.isValid());
    EXPECT_TRUE (cache.update (p));
}

namespace
{
class FakeParameterSource final : public VoiceParameterSource
{
public:
    // Atomics can be neither copied nor moved, so each lives on the heap, at an address that stays
    // put while other ids are added.
    std::map<juce::String, std::unique_ptr<std::atomic<float>>> values;

    // Adding an id a second time destroys its old atomic and leaves pointers already handed out
    // dangling. To change a value that is bound, store into the existing atomic instead.
    void add (const juce::String& id, float value) { values[id] = std::make_unique<std::atomic<float>> (value); }

    std::atomic<float>* getRawParameterValue (juce::StringRef id) const override
    {
        const auto it = values.find (juce::String (id));
        return it != values.end() ? it->second.get() : nullptr;
    }

    // No ranges are kept here, so every id gets the caller's fallback.
    juce::NormalisableRange<float> getParameterRange (juce::StringRef, juce::NormalisableRange<float> fallback) const override
    {
        return fallback;
    }
};
} // namespace

TEST (EnvelopeParameterGroup, ReadsLiveValuesByPrefixAndMissingOnesAsZero)
{
    // Declared before the group that is bound to it, so it is destroyed after it.
    FakeParameterSource source;
    source.add ("ampAttack", 0.01f);
    source.add ("ampDecay", 0.2f);
    source.add ("ampRelease", 0.4f); // no "ampSustain"
    // Matches the missing suffix under another prefix: the amp group must read 0 for its sustain,
    // not 0.9.
    source.add ("filterSustain", 0.9f);

    EnvelopeParameterGroup amp;
    amp.bind (source, "amp");
    auto p = amp.read();
    EXPECT_EQ (p.attack, 0.01f);
    EXPECT_EQ (p.decay, 0.2f);
    EXPECT_EQ (p.sustain, 0.0f);
    EXPECT_EQ (p.release, 0.4f);

    // Written after bind(), so the new value is seen only if read() goes to the atomic each time
    // rather than to a copy.
    source.values["ampDecay"]->store (0.7f);
    EXPECT_EQ (amp.read().decay, 0.7f);

    // Reading without bind() must be harmless and give zeros, as for missing parameters.
    EnvelopeParameterGroup unbound;
    p = unbound.read();
    EXPECT_EQ (p.attack, 0.0f);
    EXPECT_EQ (p.release, 0.0f);
}
