// Regression cases for faults that the sanitizer, fuzzing and validator checks found: each case
// is what a host or a file did, and what must hold afterwards.
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/state/StateOwnership.h"
#include "ProcessorFixture.h"
#include "support/BinaryStateText.h"
#include "support/StateBytes.h"

#include <cmath>
#include <limits>

namespace
{
using quarlow::test::loadState;
using quarlow::test::saveState;

std::vector<juce::String> factoryPresetFiles()
{
    std::vector<juce::String> files;
    const quarlow::presets::Catalogue catalogue;
    for (const auto* entry : catalogue.getAllPresets())
        if (entry->available)
            files.push_back (entry->xml);
    return files;
}

// The first line in which two saved states differ, for the failure message.
std::string firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto xa = juce::AudioProcessor::getXmlFromBinary (a.getData(), static_cast<int> (a.getSize()));
    const auto xb = juce::AudioProcessor::getXmlFromBinary (b.getData(), static_cast<int> (b.getSize()));
    if (xa == nullptr || xb == nullptr)
        return "unreadable state";
    juce::StringArray la, lb;
    la.addLines (xa->toString());
    lb.addLines (xb->toString());
    for (int i = 0; i < std::max (la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
            return (la[i] + "  became  " + lb[i]).toStdString();
    return {};
}
} // namespace

// A host saves, reloads and saves again: the second save must be the same bytes for every
// factory sound and after any automation, or every session reload drifts the sound.
TEST (HostRobustness, EveryFactorySoundSavesIdenticallyAfterAReload)
{
    const auto files = factoryPresetFiles();
    ASSERT_FALSE (files.empty());
    QuarlowAudioProcessor source, target;
    juce::Random rng (8);
    for (const auto& file : files)
    {
        const auto xml = quarlow::presets::loadFactoryPresetXml (file);
        ASSERT_NE (xml, nullptr) << file;
        source.loadPresetXml (*xml);
        for (int automated = 0; automated < 2; ++automated)
        {
            const auto saved = saveState (source);
            loadState (target, saved);
            const auto resaved = saveState (target);
            EXPECT_TRUE (resaved == saved) << file << (automated ? " after automation: " : ": ") << firstDifference (saved, resaved);

            const auto& parameters = source.getParameters();
            for (int i = 0; i < 20; ++i)
                parameters[rng.nextInt (parameters.size())]->setValueNotifyingHost (rng.nextFloat());
        }
    }
}

// What a host shows for a value, typed back, shows the same: across every parameter's range and
// just either side of zero, where "-0.00" once read back as "0.00".
TEST (HostRobustness, ShownValuesReadBackToTheSameText)
{
    QuarlowAudioProcessor processor;
    for (auto* parameter : processor.getRangedParameters())
    {
        if (parameter == nullptr)
            continue;
        std::vector<float> values;
        for (int i = 0; i <= 100; ++i)
            values.push_back (i / 100.0f);
        const auto& range = parameter->getNormalisableRange();
        if (range.start < 0.0f && range.end > 0.0f)
            for (const float plain : { -1.0e-4f, -1.0e-3f, -4.9e-3f, 1.0e-4f, 4.9e-3f })
                values.push_back (parameter->convertTo0to1 (plain));

        for (const float value : values)
        {
            const auto shown = parameter->getText (value, 1024);
            const auto reread = parameter->getValueForText (shown);
            EXPECT_EQ (parameter->getText (reread, 1024), shown) << parameter->getParameterID() << " at " << value;
        }
    }
}

// A preset file whose root is not the synth's parameter tree changes nothing: taking it would
// replace the tree's type, after which no saved state of the synth would load again.
TEST (HostRobustness, APresetOfAnotherKindChangesNothing)
{
    QuarlowAudioProcessor processor;
    // A sound of the user's own, which a load of the default sound would replace.
    auto* cutoff = processor.apvts.getParameter ("filterCutoff");
    ASSERT_NE (cutoff, nullptr);
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (812.0f));
    const auto before = saveState (processor);
    // The last one is another plug-in's preset whose root bears the synth's name: it once loaded
    // as the default sound.
    for (const char* text : { "<FOO><PARAM id=\"filterCutoff\" value=\"100\"/></FOO>", "<presetManifest/>", "<PARAMSX/>",
                              "<PARAMS><PARAM id=\"gain\" value=\"0.5\"/><PARAM id=\"drive\" value=\"0.2\"/><PARAM id=\"attack\" value=\"0.1\"/></PARAMS>" })
    {
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_FALSE (quarlow::presets::isPresetOfThisSynth (*xml)) << text << ": the browser lists it unavailable";
        EXPECT_FALSE (processor.applyPresetXml (*xml, false)) << text;
        EXPECT_EQ (processor.beginAudition (*xml), 0) << text;
        EXPECT_TRUE (processor.apvts.state.hasType ("PARAMS")) << text;
        EXPECT_TRUE (saveState (processor) == before) << text;
    }

    QuarlowAudioProcessor other;
    other.setStateInformation (before.getData(), static_cast<int> (before.getSize()));
    EXPECT_TRUE (saveState (other) == before);
    // A hand-made preset naming no parameter is the default sound, and loads.
    const auto handMade = juce::parseXML ("<PARAMS displayName=\"Mine\"/>");
    ASSERT_NE (handMade, nullptr);
    EXPECT_TRUE (quarlow::presets::isPresetOfThisSynth (*handMade));
    EXPECT_TRUE (processor.applyPresetXml (*handMade, false));
}

// A state that lists a parameter twice (a hand-edited or damaged file) still saves the same bytes
// once loaded, whatever its values' trip through 0..1 would do.
TEST (HostRobustness, AStateListingAParameterTwiceSavesIdenticallyAfterAReload)
{
    const char* text = R"(<PARAMS quarlowStateVersion="3">
  <PARAM id="delayTone" value="1799.999389648438"/>
  <PARAM id="delayTone" value="1799.999389648438"/>
  <PARAM id="filterCutoff" value="812"/>
</PARAMS>)";
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), state);

    QuarlowAudioProcessor first, second;
    loadState (first, state);
    const auto saved = saveState (first);
    loadState (second, saved);
    const auto resaved = saveState (second);
    EXPECT_TRUE (resaved == saved) << firstDifference (saved, resaved);
}

// Found by fuzzing: damaged text that names "id" twice in one entry (the first copy says
// "delayTone", the second "drive", beside a "drive" entry of its own). Once loaded, the next save
// loads back to the same bytes.
TEST (HostRobustness, AStateNamingAnAttributeTwiceSavesIdenticallyAfterAReload)
{
    const char* text = R"(<PARAMS quarlowStateVersion="3">
  <PARAM id="filterCutoff" value="812"/>
  <PARAM id="delayTone" value="1799.99938as_played>
  <PARAM"id="drive" ve="2"/>
  <PARAM id="delayTone" value="1799.999389648438"/>
  <PARAM id="drive" value="nan"/>
</PARAMS>)";
    // Wrapped as the framework's binary state, unparsed: the state reader takes the damaged text.
    const auto bytes = quarlow::test::binaryStateOfText (text);
    const juce::MemoryBlock state (bytes.data(), bytes.size());

    QuarlowAudioProcessor first, second;
    loadState (first, state);
    EXPECT_FLOAT_EQ (first.apvts.getRawParameterValue ("delayTone")->load(), 1799.999389648438f);
    const auto saved = saveState (first);
    loadState (second, saved);
    const auto resaved = saveState (second);
    EXPECT_TRUE (resaved == saved) << firstDifference (saved, resaved);
}

namespace
{
class PositionPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace

// A host reporting a position far beyond any song (or garbage) while its transport starts: the
// arpeggiator and the sequencer line up without undefined arithmetic and the output stays finite.
TEST (HostRobustness, AnAbsurdHostPositionAtTransportStartIsHarmless)
{
    for (const double ppq : { std::numeric_limits<double>::max(), 1.0e300, -1.0e300, 1.0e18 })
        for (const float mode : { 1.0f, 2.0f })
        {
            QuarlowAudioProcessor processor;
            PositionPlayHead playHead;
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, 256);
            auto* performMode = processor.apvts.getParameter ("performMode");
            performMode->setValueNotifyingHost (performMode->convertTo0to1 (mode));

            juce::AudioBuffer<float> buffer (2, 256);
            for (int block = 0; block < 8; ++block)
            {
                playHead.info.setBpm (120.0);
                playHead.info.setPpqPosition (ppq);
                playHead.info.setIsPlaying (block >= 2);
                juce::MidiBuffer midi;
                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.9f), 0);
                processor.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << ppq;
            }
            processor.setPlayHead (nullptr);
        }
}
