// The program the host shows follows the sound, wherever the factory sound came from: a host's
// program change, the editor's browser or next/previous, or a saved state. Once it named the last
// program the host had picked, so the host showed the wrong name and picking that program again
// changed nothing.
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/FactoryProgramList.h"
#include "ProcessorFixture.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::test::ProcessorFixture;

// Counts the program changes the processor reports to its host.
struct ProgramChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programChanges += details.programChanged ? 1 : 0;
    }
    int programChanges = 0;
};

class CurrentProgram : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        ASSERT_GT (programs().size(), 10u) << "needs the embedded catalogue";
        processor->addListener (&counter);
    }

    void TearDown() override { processor->removeListener (&counter); }

    static const std::vector<quarlow::presets::PresetEntry>& programs() { return quarlow::presets::factoryPrograms(); }

    // As the editor loads a factory sound: applied, then named with its source.
    void loadAsTheEditorDoes (size_t program)
    {
        const auto& entry = programs()[program];
        const auto xml = quarlow::presets::loadFactoryPresetXml (entry.xml);
        ASSERT_NE (xml, nullptr);
        ASSERT_TRUE (processor->applyPresetXml (*xml, false));
        processor->setPresetNameAndSource (entry.displayName, "factory:" + entry.xml);
    }

    ProgramChangeCounter counter;
};
} // namespace

TEST_F (CurrentProgram, FollowsAFactorySoundTheEditorLoadsAndTellsTheHost)
{
    processor->setCurrentProgram (3);
    EXPECT_EQ (counter.programChanges, 0) << "the host made this change itself";

    loadAsTheEditorDoes (7);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), programs()[7].displayName);
    EXPECT_EQ (counter.programChanges, 1);

    // Back on the program the host picked before: the host sees it and can pick it again.
    loadAsTheEditorDoes (3);
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (counter.programChanges, 2);

    // The same sound again is no change of program.
    loadAsTheEditorDoes (3);
    EXPECT_EQ (counter.programChanges, 2);
}

TEST_F (CurrentProgram, ASoundThatIsNoProgramLeavesTheProgramAlone)
{
    processor->setCurrentProgram (5);
    for (const auto& source : { juce::String ("user:/home/someone/Bass.xml"), juce::String ("factory:no_such_file.xml"), juce::String() })
    {
        processor->setPresetNameAndSource ("Mine", source);
        EXPECT_EQ (processor->getCurrentProgram(), 5) << source;
    }
    EXPECT_EQ (counter.programChanges, 0);
}

TEST_F (CurrentProgram, FollowsTheSoundOfALoadedState)
{
    processor->setCurrentProgram (9);
    const auto saved = quarlow::test::saveState (*processor);

    QuarlowAudioProcessor fresh;
    ASSERT_NE (fresh.getCurrentProgram(), 9);
    quarlow::test::loadState (fresh, saved);
    EXPECT_EQ (fresh.getCurrentProgram(), 9);
    EXPECT_EQ (fresh.getPresetName(), programs()[9].displayName);
}
