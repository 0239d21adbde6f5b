/*
 * Holds the synth's parameter list to what host projects and saved sounds depend on: order, ids,
 * types, ranges, defaults, flags and choice lists. Each test runs on a processor of its own, looks
 * parameters up by id or by list position, and compares them with tables of expected numbers and
 * texts. Changing the layout on purpose therefore means changing these tables too. The last test
 * sends shown texts back through the parameters' own parsing.
 */
#include "processor/parameters/ParameterLayout.h"
#include "processor/parameters/WaveInfo.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Google Test builds a new fixture for each test, so parameters start at their defaults and no
    // test sees another's changes.
    QuarlowAudioProcessor processor;

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        // A mistyped id throws, which fails the test with the id in the message. That lets callers
        // use the returned reference without a check of their own.
        auto* p = processor.apvts.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("missing parameter " + id).toStdString());
        return *p;
    }

    juce::String idAt (int index) const
    {
        // The index is not checked against the size, so a caller must know that the list is long
        // enough.
        return processor.getRangedParameters()[static_cast<size_t> (index)]->getParameterID();
    }
};
} // namespace

TEST_F (ParameterLayoutTest, HoldsTheFullListInHostOrderWithUniqueIds)
{
    const auto& params = processor.getRangedParameters();
    // This stops the test on a wrong size, because the spots below index the list as far as 364.
    ASSERT_EQ (params.size(), 365u);
    ASSERT_EQ (processor.getParameters().size(), 365);

    std::set<juce::String> ids;
    int floats = 0, choices = 0, bools = 0;
    for (auto* p : params)
    {
        ASSERT_NE (p, nullptr);
        ids.insert (p->getParameterID());
        // Each comparison adds 0 or 1. The expected counts 196, 154 and 15 sum to 365, so every
        // parameter has to be one of these three types.
        floats += dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr;
        choices += dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr;
        bools += dynamic_cast<juce::AudioParameterBool*> (p) != nullptr;
        EXPECT_TRUE (p->isAutomatable());
    }
    EXPECT_EQ (ids.size(), 365u);
    EXPECT_EQ (floats, 196);
    EXPECT_EQ (choices, 154);
    EXPECT_EQ (bools, 15);

    // Spots through the whole list, 0-based: a moved parameter breaks every host project.
    const std::pair<int, const char*> spots[] = {
        { 0, "osc1Wave" }, { 2, "osc1DcwAttack" }, { 10, "syncOsc1" }, { 11, "osc2Wave" },
        { 40, "noiseHpf" }, { 41, "mode" }, { 53, "filterCutoff" }, { 61, "filterAttack" },
        { 65, "ampAttack" }, { 70, "ampEnvCurve" }, { 71, "glideTime" }, { 83, "outputGain" },
        { 88, "lfoSyncBpm" }, { 91, "mbdEnable" }, { 113, "delayTimeMs" }, { 129, "keyRoot" },
        { 140, "arpSwing" }, { 141, "macro1Value" }, { 144, "macro4Value" }, { 145, "mod1Source" },
        { 146, "matrix1Mode" }, { 147, "matrix1Curve" }, { 148, "mod1Target1Dest" }, { 149, "mod1Target1Depth" },
        { 163, "mod1Target8Depth" }, { 164, "mod2Source" }, { 296, "mod8Target8Depth" },
        { 297, "macro1Target1Dest" }, { 360, "macro4Target8Depth" }, { 361, "limiterEnable" },
        { 363, "limiterReleaseMs" }, { 364, "character" },
    };
    // The indices follow from the layout: a mod slot takes 19 places, three of its own and eight
    // pairs of destination and depth. Slot 8 thus starts at 145 + 7 * 19 = 278 and ends at 296,
    // and the macro targets follow at 297.
    for (const auto& [index, id] : spots)
        EXPECT_EQ (idAt (index), id) << "index " << index;

    // A reader without a processor (the browser judging a file) finds every id where a processor does.
    const auto& synth = quarlow::ParameterIdIndex::ofSynth();
    for (int i = 0; i < static_cast<int> (params.size()); ++i)
        EXPECT_EQ (synth.find (idAt (i)), i) << idAt (i);
    // This is the text of a modulation destination, not a parameter id, so the lookup must answer
    // -1.
    EXPECT_EQ (synth.find (juce::String ("cutoff")), -1);
}

TEST_F (ParameterLayoutTest, RangesSkewsAndSteps)
{
    struct Row
    {
        const char* id;
        float normalised;
        float expected;
        float tolerance;
    };
    // A skewed range maps position p to start + span * p^(1/skew). For noiseHpf at 0.5 with skew
    // 0.25 that is 20 + 7980 * 0.0625 = 518.75. The rows written as square roots expect the
    // geometric mean of two values at the middle, while outputGain and the depth row expect plain
    // linear results.
    const Row rows[] = {
        { "filterCutoff", 0.5f, 632.46f, 0.05f },
        { "ampAttack", 0.5f, 0.08944f, 1.0e-4f },
        { "osc1DcwRelease", 0.5f, 0.08944f, 1.0e-4f },
        { "glideTime", 0.5f, 2.0f * std::pow (0.5f, 1.0f / 0.4f), 1.0e-4f },
        { "noiseHpf", 0.5f, 20.0f + 7980.0f * std::pow (0.5f, 1.0f / 0.25f), 1.0e-2f },
        { "monoLowFreq", 0.5f, std::sqrt (40.0f * 300.0f), 0.01f },
        { "delayTimeMs", 0.5f, std::sqrt (1500.0f), 0.01f },
        { "outputGain", 0.5f, -27.0f, 1.0e-4f },
        { "mod3Target2Depth", 0.75f, 0.5f, 1.0e-6f },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (param (row.id).convertFrom0to1 (row.normalised), row.expected, row.tolerance) << row.id;

    EXPECT_NEAR (param ("ampAttack").getNormalisableRange().skew, 0.1539f, 1.0e-4f);
    EXPECT_NEAR (param ("glideTime").getNormalisableRange().skew, 0.4f, 1.0e-6f);

    const std::set<juce::String> stepped { "osc1Semitone", "osc2Semitone", "subSemitone", "osc1Fine",
                                           "osc2Fine", "subFine", "patternRoot", "arpOctaves" };
    for (auto* p : processor.getRangedParameters())
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p))
        {
            // An interval of 0 means continuous. The check works both ways: a listed parameter
            // must step by 1, and an unlisted float must not step.
            EXPECT_EQ (f->range.interval, stepped.count (f->getParameterID()) ? 1.0f : 0.0f) << f->getParameterID();
        }
    }
    // The position just off the middle must snap to a whole semitone, hence the exact comparison.
    EXPECT_EQ (param ("osc1Semitone").convertFrom0to1 (0.51f), 0.0f);
}

TEST_F (ParameterLayoutTest, DefaultsOfAFreshLayout)
{
    const std::pair<const char*, const char*> texts[] = {
        { "subOctave", "-1" }, { "octave", "0" }, { "phaseMode", "per" }, { "stereoMode", "mono" },
        { "patternSyncDiv", "1/16" }, { "arpRate", "1/16" }, { "filterEnabled", "on" },
        { "monoLowEnabled", "on" }, { "limiterEnable", "on" }, { "syncOsc1", "off" },
        { "mod1Source", "velocity" }, { "mod1Target1Dest", "amp" }, { "mod2Source", "off" },
        { "mod1Target2Dest", "off" }, { "macro3Target1Dest", "cutoff" }, { "macro4Target4Dest", "eq notch hz" },
        { "macro2Target5Dest", "off" }, { "osc1Wave", "saw" },
    };
    // This reads the current value, which equals the default only because nothing has moved the
    // parameter yet.
    for (const auto& [id, text] : texts)
        EXPECT_EQ (param (id).getCurrentValueAsText(), text) << id;

    const std::pair<const char*, float> values[] = {
        { "outputGain", -6.0f }, { "filterCutoff", 20000.0f }, { "lfoSyncBpm", 120.0f },
        { "patternRoot", 60.0f }, { "crushRateHz", 22050.0f }, { "mod1Target1Depth", 0.5f },
        { "macro1Target1Depth", 0.35f }, { "macro3Target1Depth", -0.4f }, { "macro4Target1Depth", 0.55f },
        { "macro1Target5Depth", 0.0f }, { "ampSustain", 1.0f }, { "filterSustain", 0.6f },
        { "subLevel", -90.0f }, { "osc2Level", -90.0f }, { "limiterCeilingDb", -0.3f }, { "character", 0.35f },
    };
    // getDefaultValue is in 0..1, so it is converted to plain units first. The tolerance grows
    // with the value, to about 0.021 at 20000, to allow for float rounding on that trip.
    for (const auto& [id, value] : values)
        EXPECT_NEAR (param (id).convertFrom0to1 (param (id).getDefaultValue()), value, 1.0e-3f + 1.0e-6f * std::abs (value)) << id;

    for (int slot = 1; slot <= 8; ++slot)
        for (int target = 1; target <= 8; ++target)
        {
            // Slot 1 target 1 is left out because it defaults to amp; the other 63 destinations
            // must be off.
            if (slot != 1 || target != 1)
            {
                EXPECT_EQ (param ("mod" + juce::String (slot) + "Target" + juce::String (target) + "Dest").getCurrentValueAsText(), "off");
            }
        }
}

TEST_F (ParameterLayoutTest, VersionHintsMetaFlagsAndCategories)
{
    for (auto* p : processor.getRangedParameters())
    {
        const auto id = p->getParameterID();
        // Both ends of the id are needed: macro1Target1Depth starts the same way but is an
        // ordinary parameter.
        const bool macroValue = id.startsWith ("macro") && id.endsWith ("Value");
        // JUCE uses the version hint to order Audio Unit parameters, so changing one can shift
        // what a host has stored.
        EXPECT_EQ (p->getVersionHint(), macroValue ? 2 : 1) << id;
        EXPECT_EQ (p->isMetaParameter(), macroValue) << id;
        EXPECT_EQ (p->getCategory() == juce::AudioProcessorParameter::outputGain, id == "outputGain") << id;
    }
}

TEST_F (ParameterLayoutTest, WaveChoicesFollowTheWaveTable)
{
    const auto list = quarlow::makeWaveChoiceList();
    ASSERT_EQ (list.size(), 10);
    for (const auto& wave : quarlow::waveInfoTable)
        EXPECT_EQ (list[wave.index], wave.id);

    auto* osc2 = dynamic_cast<juce::AudioParameterChoice*> (&param ("osc2Wave"));
    ASSERT_NE (osc2, nullptr);
    EXPECT_EQ (osc2->choices, list);
    // A choice is stored by hosts as index / (count - 1), so the count matters as much as the
    // order. With 17 choices index 12 sits at 0.75; with 18 the same 0.75 would land on 13.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (param ("mod1Source")).choices.size(), 17);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (param ("mod1Target1Dest")).choices.size(), 59);
}

TEST_F (ParameterLayoutTest, EveryFloatTextReadsBackToTheSameText)
{
    // What a host shows must be what it gets back when the user types it in again.
    for (auto* p : processor.getRangedParameters())
    {
        if (dynamic_cast<juce::AudioParameterFloat*> (p) == nullptr)
            continue;
        juce::AudioProcessorParameter* f = p;
        for (const float normalised : { 0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f })
        {
            const auto text = f->getText (normalised, 0);
            const float readBack = f->getValueForText (text);
            // Texts are compared, not numbers, because the shown text may be rounded and readBack
            // may then differ from the position it came from.
            EXPECT_EQ (f->getText (readBack, 0), text) << p->getParameterID() << " at " << normalised;
        }
    }
}
