/*
 * Checks the processor as a host sees it: its buses, tempo source, block processing and editor,
 * and then the lookup of embedded files. Most processor tests start from makePrepared, while the
 * layout and editor tests use an unprepared instance. Tempo is steered by a fake play head whose
 * position a test can replace between reads. The last test works on the real embedded data and
 * needs no processor.
 */
#include "processor/presets/EmbeddedResources.h"
#include "processor/QuarlowAudioProcessor.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Reports whatever a test last stored in info. Until then info is empty, which stands for a host
// that offers a play head but no position.
class FixedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    juce::Optional<PositionInfo> info;
};

std::unique_ptr<QuarlowAudioProcessor> makePrepared (double rate = 48000.0, int block = 512)
{
    auto processor = std::make_unique<QuarlowAudioProcessor>();
    // Comes before prepareToPlay because the base class stores the rate and block size here, and
    // prepareToPlay alone would leave its getters at their old values.
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
    return processor;
}

// The id must name an existing parameter, as the pointer is used directly. The plain value is
// converted to the range 0 to 1 that the setter takes.
void setParameter (QuarlowAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (ProcessorFrame, IsAMidiInstrumentWithOneOutputBus)
{
    auto p = makePrepared();
    EXPECT_EQ (p->getName(), "Quarlow");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 8.0);
    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Out");
    EXPECT_EQ (p->getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorFrame, AcceptsOnlyStereoOrMonoOutput)
{
    QuarlowAudioProcessor p;
    struct Row
    {
        juce::AudioChannelSet output;
        bool accepted;
    };
    const Row rows[] = {
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
    };
    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (row.output);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), row.accepted) << row.output.getDescription();
    }
    // A layout without any bus is refused too.
    EXPECT_FALSE (p.checkBusesLayoutSupported (juce::AudioProcessor::BusesLayout {}));
}

TEST (ProcessorFrame, TempoComesFromTheHostOnlyWhenItIsUsable)
{
    auto p = makePrepared();
    // 133 serves as the fallback and appears in no row as a host tempo, so a result of 133 shows
    // that the parameter was used. The tolerance allows for the rounding of a float value.
    setParameter (*p, "lfoSyncBpm", 133.0f);
    EXPECT_NEAR (p->readBlockTempo().bpm, 133.0, 1.0e-3);

    FixedPlayHead playHead;
    p->setPlayHead (&playHead);
    EXPECT_NEAR (p->readBlockTempo().bpm, 133.0, 1.0e-3) << "a play head without a position keeps the parameter";

    struct Row
    {
        double hostBpm;
        double expected;
    };
    const Row rows[] = {
        { 300.0, 300.0 }, // not clamped: the host is the authority
        { 10.0, 10.0 },
        { 0.0, 133.0 },
        { -90.0, 133.0 },
        { std::numeric_limits<double>::quiet_NaN(), 133.0 },
        { std::numeric_limits<double>::infinity(), 133.0 },
    };
    // Position and play state are taken from the host even in the rows where its tempo is refused.
    for (const auto& row : rows)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (row.hostBpm);
        info.setPpqPosition (4.5);
        info.setIsPlaying (true);
        playHead.info = info;
        const auto tempo = p->readBlockTempo();
        EXPECT_NEAR (tempo.bpm, row.expected, 1.0e-9) << row.hostBpm;
        EXPECT_DOUBLE_EQ (tempo.ppq, 4.5);
        EXPECT_TRUE (tempo.playing);
    }

    juce::AudioPlayHead::PositionInfo noTempo;
    playHead.info = noTempo;
    const auto tempo = p->readBlockTempo();
    EXPECT_NEAR (tempo.bpm, 133.0, 1.0e-3);
    EXPECT_TRUE (std::isnan (tempo.ppq)) << "no position; -1 is a place in a pre-roll";
    EXPECT_FALSE (tempo.playing);
    // The play head is declared after the processor and so destroyed first; this removes the
    // processor's pointer to it beforehand.
    p->setPlayHead (nullptr);
}

TEST (ProcessorFrame, BlocksAreClearedAndFiniteAndMeasureLoad)
{
    auto p = makePrepared (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.9f), 600); // past the end: handled at the end
    // A MIDI buffer is sorted by time, so this note-off is met before the note-on above although
    // it was added later. Both positions lie outside the 512 samples of the block.
    midi.addEvent (juce::MidiMessage::noteOff (1, 45), -5);

    for (int block = 0; block < 20; ++block)
    {
        buffer.applyGain (0.0f);
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, 3, 0.7f); // stale data in the host's buffer must not leak out
        p->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        // Exact zero shows that the 0.7 written above was cleared and not mixed into the output.
        EXPECT_EQ (buffer.getSample (0, 3), 0.0f);
    }
    // The figure depends on the machine, so just its sign and finiteness are checked.
    const float load = p->cpuLoadPercent.load();
    EXPECT_GE (load, 0.0f);
    EXPECT_TRUE (std::isfinite (load));

    juce::AudioBuffer<float> empty (2, 0);
    p->processBlock (empty, midi);
    EXPECT_EQ (p->cpuLoadPercent.load(), load) << "an empty block leaves the load unchanged";
}

TEST (ProcessorFrame, EditorIsCreatedAtItsBaseSize)
{
    QuarlowAudioProcessor p;
    // createEditor hands over ownership. The editor is declared after the processor and is
    // therefore destroyed before it, as the framework requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1368);
    EXPECT_EQ (editor->getHeight(), 904);
    EXPECT_NE (dynamic_cast<juce::DragAndDropContainer*> (editor.get()), nullptr);
}

TEST (EmbeddedResources, LookupIsExactByName)
{
    int size = -1;
    const char* data = quarlow::resources::getNamedResource ("init_clean_xml", size);
    ASSERT_NE (data, nullptr);
    EXPECT_GT (size, 0);

    const char* unknownNames[] = { "", "init_clean", "init_clean_xml_", "INIT_CLEAN_XML", "no_such_file_xml" };
    for (const char* name : unknownNames)
    {
        // Set to 99 before each call, so the zero expected below must have been written by the
        // lookup itself.
        size = 99;
        EXPECT_EQ (quarlow::resources::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }
    size = 99;
    // A null name is handled like an unknown one: no data, and a size of zero.
    EXPECT_EQ (quarlow::resources::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    // Every embedded name finds itself.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        EXPECT_NE (quarlow::resources::getNamedResource (BinaryData::namedResourceList[i], size), nullptr);
}
