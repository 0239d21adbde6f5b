// What the saved state holds beside the parameters (pattern, macro names, learnt controllers, the
// sound's name) reaches the host's session only when the host saves: each user edit of it tells the
// host once, and loads, auditions and what only the view shows tell nothing.
#include "processor/presets/FactoryPresetFiles.h"
#include "ProcessorFixture.h"

#include <functional>

namespace quarlow::test
{
namespace
{
// Counts the processor's notices that state outside the parameters changed, as a wrapper hears them.
struct StateEditListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++edits;
    }
    int edits = 0;
};

class StateEditSignal : public ProcessorFixture
{
public:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->setPatternStep (0, 40, false, false, 0.8f);
        processor->undoManager.clearUndoHistory();
        listener.edits = 0;
        processor->addListener (&listener);
    }

    void TearDown() override { processor->removeListener (&listener); }

    // What a controller learnt on the audio thread needs for the host to hear of it: the tick.
    void learnController (const char* parameterId, int controller)
    {
        processor->beginMidiLearn (parameterId);
        runBlockWith (juce::MidiMessage::controllerEvent (1, controller, 90));
        processor->passControllerValuesToHost();
    }

    StateEditListener listener;
};
} // namespace

TEST_F (StateEditSignal, EachUserEditOutsideTheParametersTellsTheHostOnce)
{
    struct Case
    {
        const char* name;
        std::function<void (StateEditSignal&, QuarlowAudioProcessor&)> edit;
        int edits;
    };
    const Case cases[] = {
        { "a note clicked into the grid", [] (auto&, auto& p) { p.setPatternStep (3, 48, false, true, 0.9f); }, 1 },
        { "three notes in one drag",
          [] (auto&, auto& p)
          {
              const ScopedPatternEdit drag (p.patternUndo, "Pattern edit");
              for (int step = 4; step < 7; ++step)
                  p.setPatternStep (step, 50 + step, false, false, 0.7f);
          },
          1 },
        { "a step written as it was", [] (auto&, auto& p) { p.setPatternStep (0, 40, false, false, 0.8f); }, 0 },
        { "the bar count", [] (auto&, auto& p) { p.setPatternLength (32); }, 1 },
        { "the pattern cleared", [] (auto&, auto& p) { p.clearPattern(); }, 1 },
        { "an empty pattern cleared", [] (auto&, auto& p) { p.clearPattern(); p.clearPattern(); }, 1 },
        { "a macro renamed", [] (auto&, auto& p) { p.setMacroName (2, "SUB"); }, 1 },
        { "a macro given its own name", [] (auto&, auto& p) { p.setMacroName (1, p.getMacroName (1)); }, 0 },
        { "a controller learnt", [] (auto& t, auto&) { t.learnController ("filterCutoff", 74); }, 1 },
        { "a controller learnt twice for the same parameter",
          [] (auto& t, auto&)
          {
              t.learnController ("drive", 20);
              t.learnController ("drive", 20);
          },
          1 },
        { "the sound renamed", [] (auto&, auto& p) { p.setPresetName ("my bass"); }, 1 },
        // A save names the sound after its new file and clears its unsaved mark: a session that
        // kept the old name and mark would come back from the host apart from its file.
        { "the sound saved under a new name", [] (auto&, auto& p) { p.setPresetNameAndSource ("Mine", "user:/tmp/Mine.xml"); }, 1 },
        { "an edited sound saved over its own file",
          [] (auto& t, auto& p)
          {
              p.setPresetNameAndSource ("Mine", "user:/tmp/Mine.xml");
              p.presetDirty.store (true);
              t.listener.edits = 0;
              p.setPresetNameAndSource ("Mine", "user:/tmp/Mine.xml");
          },
          1 },
        { "a sound named as it already is",
          [] (auto& t, auto& p)
          {
              p.setPresetNameAndSource ("Mine", "user:/tmp/Mine.xml");
              t.listener.edits = 0;
              p.setPresetNameAndSource ("Mine", "user:/tmp/Mine.xml");
          },
          0 },
        { "a pattern edit undone and redone",
          [] (auto& t, auto& p)
          {
              p.setPatternStep (9, 60, false, false, 0.5f);
              t.listener.edits = 0;
              p.undoManager.undo();
              p.undoManager.redo();
          },
          2 },
    };
    for (const auto& c : cases)
    {
        // Each edit on a processor of its own.
        TearDown();
        SetUp();
        c.edit (*this, *processor);
        // A later tick finds nothing new to tell.
        processor->passControllerValuesToHost();
        EXPECT_EQ (listener.edits, c.edits) << c.name;
    }
}

TEST_F (StateEditSignal, LoadsAuditionsAndTheViewTellNothing)
{
    auto preset = presets::loadFactoryPresetXml ("reese_classic.xml");
    ASSERT_NE (preset, nullptr);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    struct Case
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> change;
    };
    const Case cases[] = {
        { "a state loaded", [&saved] (auto& p) { p.setStateInformation (saved.getData(), (int) saved.getSize()); } },
        { "a preset applied", [&preset] (auto& p) { p.applyPresetXml (*preset, false); } },
        { "a preset applied keeping the pattern", [&preset] (auto& p) { p.applyPresetXml (*preset, true); } },
        { "a program chosen by the host", [] (auto& p) { p.setCurrentProgram (3); } },
        { "an audition begun and ended", [&preset] (auto& p) { p.endAudition (p.beginAudition (*preset)); } },
        { "the pattern and a macro edited in an audition that ends",
          [&preset] (auto& p)
          {
              const int token = p.beginAudition (*preset);
              p.setPatternStep (5, 52, false, false, 0.6f);
              p.setMacroName (0, "LENT");
              p.endAudition (token);
          } },
        { "another page shown", [] (auto& p) { p.activeView = 3; } },
    };
    for (const auto& c : cases)
    {
        listener.edits = 0;
        c.change (*processor);
        processor->passControllerValuesToHost();
        EXPECT_EQ (listener.edits, 0) << c.name;
    }
}

TEST_F (StateEditSignal, AControllerLearntDuringAnAuditionIsToldOnceItEnds)
{
    auto preset = presets::loadFactoryPresetXml ("reese_classic.xml");
    ASSERT_NE (preset, nullptr);
    const int token = processor->beginAudition (*preset);
    learnController ("filterCutoff", 71);
    EXPECT_EQ (listener.edits, 0) << "a save now stores the state from before the audition";

    processor->endAudition (token);
    processor->passControllerValuesToHost();
    EXPECT_EQ (listener.edits, 1);
    EXPECT_EQ (processor->getControllerMapping (71), processor->findParameterIndex ("filterCutoff"));
}
} // namespace quarlow::test
