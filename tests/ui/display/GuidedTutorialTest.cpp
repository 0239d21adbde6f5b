// The guided tutorial in an open editor: when it starts, where its coach points, and every way
// it ends. Skipped without $DISPLAY.
#include "ui/ValueControlTestSupport.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "support/UndoHistory.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/MatrixTestSupport.h"
#include "ui/ScopedEnvironment.h"
#include "ui/UiTestSupport.h"
#include "ui/Editor.h"
#include "ui/views/MatrixPage.h"
#include "ui/views/WorkspaceHost.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/SourceAssignmentMenu.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/VoiceFilterPanel.h"
#include "tessik/widgets/KnobContextMenu.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/Toast.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
using quarlow::test::pumpMessagesUntil;
using quarlow::ui::Editor;
using quarlow::ui::matrix::slotSourceId;
using quarlow::ui::matrix::targetDepthId;
using quarlow::ui::matrix::targetDestId;
using Toast = tessik::widgets::Toast;

const juce::String guided ("modulate-filter-cutoff");
const juce::String matrixFull ("Matrix is full. Clear a route before adding another.");
const juce::String routeMade ("LFO 1 now modulates Filter Cutoff");
constexpr int lfo1 = 5;

class GuidedTutorial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

        editor = std::make_unique<Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, 1600, 1000));
        editor->showPage (quarlow::ui::pageSound);

        // The cutoff knob of the Sound page's filter card, where the coach's second step points.
        const auto filterCards = quarlow::test::findAll<quarlow::ui::widgets::VoiceFilterPanel> (*editor);
        ASSERT_EQ (filterCards.size(), 1u);
        cutoffKnob = &filterCards.front()->getCutoffKnob();
    }

    void TearDown() override
    {
        editor.reset();
        window.removeFromDesktop();
        quarlow::test::catchUp();
    }

    juce::Rectangle<int> inContent (juce::Component& c)
    {
        return editor->getContent().getLocalArea (c.getParentComponent(), c.getBounds());
    }

    juce::StringArray toasts()
    {
        juce::StringArray texts;
        for (auto* toast : quarlow::test::findAll<Toast> (*editor))
            texts.add (toast->getText());
        return texts;
    }

    bool running() { return editor->getActiveTutorialId().isNotEmpty(); }

    void mouseClick (juce::Point<int> inEditor)
    {
        const auto p = window.getLocalPoint (editor.get(), inEditor).toFloat();
        auto* peer = window.getPeer();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 1.0f, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, now + 1);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 1.0f, 0.0f, now + 2);
        quarlow::test::catchUp();
    }

    quarlow::test::ScopedSettingsFolder folder;
    quarlow::test::ClearedMatrix m;
    QuarlowAudioProcessor& processor = m.processor;
    juce::Component window;
    std::unique_ptr<Editor> editor;
    tessik::widgets::Knob* cutoffKnob = nullptr;
};

TEST_F (GuidedTutorial, GuideMeLeadsFromTheLfoChipToTheCutoffKnob)
{
    editor->showOverlay (Editor::overlayHelp);
    auto& help = editor->getHelpPanel();
    ASSERT_TRUE (help.getGuideButton().isVisible());
    help.getGuideButton().onClick();

    const auto& steps = editor->getLearningCatalogue().findTutorial (guided)->steps;
    auto& coach = editor->getCoach();
    EXPECT_EQ (editor->getActiveTutorialId(), guided);
    EXPECT_EQ (editor->getOverlay(), Editor::overlayNone);
    EXPECT_TRUE (coach.isVisible());
    EXPECT_TRUE (coach.hasKeyboardFocus (true));
    EXPECT_EQ (editor->getTutorialStep(), 1);
    EXPECT_EQ (coach.getStepText(), steps[0]);
    EXPECT_EQ (coach.getTargetBounds(), inContent (editor->getFooter().getSourceChip (0)));
    EXPECT_EQ (coach.getCancelButton().getWidth(), 104);
    EXPECT_FALSE (coach.getAssignButton().isVisible());
    EXPECT_TRUE (toasts().isEmpty());

    // A layout pass moves on at once, without waiting for the step delay.
    editor->resized();
    EXPECT_EQ (coach.getStepText(), steps[1]);
    EXPECT_EQ (coach.getTargetBounds(), inContent (*cutoffKnob));
    EXPECT_TRUE (coach.getAssignButton().isVisible());
    EXPECT_EQ (coach.getAssignButton().getWidth(), 160);
    EXPECT_EQ (coach.getCancelButton().getWidth(), 100);
    EXPECT_TRUE (coach.bubbleBounds().getY() >= coach.getTargetBounds().getBottom() + 16);
}

TEST_F (GuidedTutorial, TheMatrixPagesShowMeStartsItOnTheSoundPage)
{
    editor->showPage (quarlow::ui::pageMatrix);
    auto* matrixPage = dynamic_cast<quarlow::ui::widgets::MatrixPage*> (editor->getWorkspace()->getPage (quarlow::ui::pageMatrix));
    ASSERT_NE (matrixPage, nullptr);
    ASSERT_TRUE (matrixPage->onShowMe != nullptr);
    matrixPage->onShowMe();
    EXPECT_EQ (editor->getActiveTutorialId(), guided);
    EXPECT_EQ (editor->getActivePage(), quarlow::ui::pageSound);
    EXPECT_TRUE (editor->getCoach().isVisible());
}

TEST_F (GuidedTutorial, TheSecondStepFollowsOnItsOwn)
{
    editor->startGuidedTutorial (guided);
    ASSERT_EQ (editor->getTutorialStep(), 1);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return editor->getTutorialStep() == 2; }));
    EXPECT_EQ (editor->getCoach().getTargetBounds(), inContent (*cutoffKnob));
}

TEST_F (GuidedTutorial, ARunStartedAgainKeepsItsFirstStepForItsOwnDelay)
{
    // Dismissed and started again within the delay: the first run's pending step must not move
    // the new run on early.
    editor->startGuidedTutorial (guided);
    const int firstRun = editor->getTutorialRun();
    editor->dismissCoach (false);
    editor->startGuidedTutorial (guided);
    ASSERT_EQ (editor->getTutorialStep(), 1);

    editor->showSecondTutorialStep (firstRun);
    EXPECT_EQ (editor->getTutorialStep(), 1);
    editor->showSecondTutorialStep (editor->getTutorialRun());
    EXPECT_EQ (editor->getTutorialStep(), 2);
    EXPECT_EQ (editor->getCoach().getTargetBounds(), inContent (*cutoffKnob));
}

TEST_F (GuidedTutorial, StartsOnlyWithRoomForTheRoute)
{
    for (int slot = 1; slot <= 8; ++slot)
        quarlow::test::setPlain (processor, slotSourceId (slot), (float) (slot == lfo1 ? 1 : slot));

    editor->startGuidedTutorial (guided);
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_EQ (toasts(), juce::StringArray (matrixFull));

    // An LFO 1 slot with a free target is room enough.
    quarlow::test::setPlain (processor, slotSourceId (3), (float) lfo1);
    editor->startGuidedTutorial (guided);
    EXPECT_TRUE (running());
    EXPECT_TRUE (editor->getCoach().isVisible());

    // Other tutorials never start the coach.
    editor->dismissCoach (false);
    editor->startGuidedTutorial ("make-this-preset-yours");
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_EQ (toasts(), juce::StringArray (matrixFull));
}

TEST_F (GuidedTutorial, ARouteThatExistsEndsItAtTheNextTick)
{
    ASSERT_TRUE (quarlow::ui::matrix::assignRoute (processor, lfo1, m.cutoff));
    editor->startGuidedTutorial (guided);
    EXPECT_TRUE (editor->getCoach().isVisible());

    editor->checkTutorialCompletion();
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_EQ (toasts(), juce::StringArray (routeMade));
}

TEST_F (GuidedTutorial, ARouteInAPreviewedPresetLeavesItRunning)
{
    // A preset holding the route, previewed from the browser while the coach waits.
    ASSERT_TRUE (quarlow::ui::matrix::assignRoute (processor, lfo1, m.cutoff));
    const auto withRoute = processor.apvts.copyState().createXml();
    quarlow::test::setPlain (processor, slotSourceId (1), 0.0f);
    quarlow::test::setPlain (processor, targetDestId (1, 1), 0.0f);
    editor->startGuidedTutorial (guided);

    const int preview = processor.beginAudition (*withRoute);
    ASSERT_NE (preview, 0);
    ASSERT_EQ (quarlow::test::plainValue (processor, slotSourceId (1)), (float) lfo1);
    editor->checkTutorialCompletion();
    EXPECT_TRUE (running());
    EXPECT_TRUE (toasts().isEmpty());

    processor.endAudition (preview);
    editor->checkTutorialCompletion();
    EXPECT_TRUE (running()) << "the musician's own sound still lacks the route";
    EXPECT_TRUE (editor->getCoach().isVisible());
}

TEST_F (GuidedTutorial, AssignForMeMakesTheRouteAndEnds)
{
    editor->startGuidedTutorial (guided);
    editor->resized();
    ASSERT_TRUE (editor->getCoach().getAssignButton().isVisible());
    editor->getCoach().getAssignButton().onClick();

    EXPECT_EQ (quarlow::test::plainValue (processor, slotSourceId (1)), (float) lfo1);
    EXPECT_EQ (quarlow::test::plainValue (processor, targetDestId (1, 1)), (float) m.cutoff);
    // Downward from the default sound's wide-open filter, where no upward sweep is heard.
    EXPECT_NEAR (quarlow::test::plainValue (processor, targetDepthId (1, 1)), -0.35f, 1.0e-4f);
    EXPECT_EQ (toasts(), juce::StringArray (routeMade));
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_TRUE (editor->getWorkspace()->getPage (quarlow::ui::pageSound)->hasKeyboardFocus (true));

    // The completion check afterwards finds nothing left to end.
    editor->checkTutorialCompletion();
    EXPECT_EQ (toasts().size(), 1);
}

// The init sounds leave LFO 1 at depth 0: the route the tutorial makes, by "Assign for me", by
// the drop the coach asks for or by either menu that offers it (the knob's "Modulate from", the
// LFO 1 chip's destinations), must still be heard, and one undo takes back all it changed.
TEST_F (GuidedTutorial, TheRouteMadeOnAnInitSoundMovesTheCutoffAndOneUndoTakesItBack)
{
    enum class Way
    {
        assigned,
        dropped,
        knobMenu,
        chipMenu
    };
    struct Row
    {
        const char* preset;
        Way way;
    };
    const Row rows[] = { { "init_clean.xml", Way::assigned }, { "reese_classic.xml", Way::assigned }, { "init_clean.xml", Way::dropped },
                         { "reese_classic.xml", Way::dropped }, { "init_clean.xml", Way::knobMenu }, { "init_clean.xml", Way::chipMenu } };
    const char* const wayNames[] = { ", assigned", ", dropped", ", from the knob's menu", ", from the chip's menu" };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.preset) + wayNames[(int) row.way]);
        const auto preset = quarlow::presets::loadFactoryPresetXml (row.preset);
        ASSERT_NE (preset, nullptr);
        ASSERT_TRUE (processor.applyPresetXml (*preset, false));
        ASSERT_EQ (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f) << "the sound this is about";
        quarlow::test::recordEdits (processor);
        const auto before = processor.apvts.copyState().createXml();

        editor->startGuidedTutorial (guided);
        editor->resized(); // the second step, with "Assign for me"
        switch (row.way)
        {
            case Way::assigned: editor->getCoach().getAssignButton().onClick(); break;
            case Way::dropped: cutoffKnob->itemDropped (quarlow::test::dropPayload ("lfo1")); break;
            case Way::knobMenu: cutoffKnob->handleContextMenuResult (tessik::widgets::knob_menu::ids::firstSource + lfo1 - 1); break;
            case Way::chipMenu:
            {
                // The menu's item for the cutoff, chosen as the chip's menu hands it on.
                auto& registry = quarlow::ui::matrix::ControlRegistry::forComponent (cutoffKnob);
                const auto destinations = quarlow::ui::matrix::wiredDestinations (registry);
                const auto cutoff = std::find_if (destinations.begin(), destinations.end(), [&] (const auto& d) { return d.destination == m.cutoff; });
                ASSERT_NE (cutoff, destinations.end());
                quarlow::ui::matrix::applySourceAssignment (processor.apvts, registry, lfo1, destinations,
                                                            quarlow::ui::matrix::firstDestinationItem + (int) (cutoff - destinations.begin()));
                break;
            }
        }
        editor->checkTutorialCompletion();
        EXPECT_FALSE (running());

        const int slot = quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff);
        ASSERT_GT (slot, 0);
        EXPECT_GT (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f);

        // A second of a held note. The cutoff the filter gets is the knob's, moved by what the
        // route adds (in the voice's units), within the cutoff's range.
        const auto range = processor.apvts.getParameterRange ("filterCutoff");
        const float knob = quarlow::test::plainValue (processor, "filterCutoff");
        const auto cutoffSemitones = [&] (float added)
        {
            const float hz = juce::jlimit (range.start, range.end, knob * std::exp2 (added * quarlow::dsp::destinationUnit (quarlow::dsp::destCutoff) / 12.0f));
            return 12.0f * std::log2 (hz);
        };
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, 0.8f), 0);
        float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
        for (int done = 0; done < (int) sampleRate; done += blockSize)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            const float added = processor.engine.getLiveModulationValues()->get (quarlow::dsp::LiveModulationValues::firstSlot + slot - 1);
            lowest = std::min (lowest, cutoffSemitones (added));
            highest = std::max (highest, cutoffSemitones (added));
        }
        midi.addEvent (juce::MidiMessage::noteOff (1, 36), 0);
        processor.processBlock (buffer, midi);
        EXPECT_GT (highest - lowest, 12.0f) << "an octave or more: the cutoff from " << knob << " Hz swung between "
                                            << std::exp2 (lowest / 12.0f) << " and " << std::exp2 (highest / 12.0f) << " Hz";

        ASSERT_TRUE (quarlow::test::undoRecorded (processor));
        const auto undone = processor.apvts.copyState().createXml();
        EXPECT_EQ (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f);
        EXPECT_EQ (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
        EXPECT_TRUE (undone->isEquivalentTo (before.get(), false)) << "one undo gives the sound back as it was";
    }
    processor.releaseResources();
}

// The tutorial's route brings LFO 1 on as the LFO card's power switch would: from a depth too
// shallow to be heard as well as from 0, back to the last depth heard, or with none the switch's
// own full depth. A depth that is heard stays.
TEST_F (GuidedTutorial, LfoOneComesOnAsItsPowerSwitchWouldBringItOn)
{
    const auto cards = quarlow::test::findAll<quarlow::ui::widgets::LfoCard> (*editor);
    ASSERT_EQ (cards.size(), 1u);
    auto& card = *cards.front();

    struct Row
    {
        const char* what;
        std::optional<float> heardBefore; // a depth heard, and seen by the card, before the start
        float start, expected;
    };
    // The card keeps what it heard: rows without one come first.
    const Row rows[] = {
        { "too shallow to hear, nothing heard yet", std::nullopt, 0.02f, 1.0f },
        { "heard: left as it is", std::nullopt, 0.3f, 0.3f },
        { "switched off after 60 %", 0.6f, 0.0f, 0.6f },
        { "turned down to 3 % after 60 %", 0.6f, 0.03f, 0.6f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (row.heardBefore.has_value())
        {
            quarlow::test::setPlain (processor, "lfo1Depth", *row.heardBefore);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return juce::approximatelyEqual (card.getRememberedDepth(), *row.heardBefore); }, 15000));
        }
        quarlow::test::setPlain (processor, "lfo1Depth", row.start);
        quarlow::test::recordEdits (processor);

        editor->startGuidedTutorial (guided);
        editor->resized();
        editor->getCoach().getAssignButton().onClick();
        ASSERT_GT (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
        EXPECT_NEAR (quarlow::test::plainValue (processor, "lfo1Depth"), row.expected, 1.0e-4f);

        ASSERT_TRUE (quarlow::test::undoRecorded (processor));
        EXPECT_EQ (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
        EXPECT_NEAR (quarlow::test::plainValue (processor, "lfo1Depth"), row.start, 1.0e-4f);
    }
}

TEST_F (GuidedTutorial, EscapeEndsItAndGivesTheFocusBack)
{
    auto& helpButton = editor->getFooter().getHelpButton();
    helpButton.setWantsKeyboardFocus (true);
    helpButton.grabKeyboardFocus();
    ASSERT_TRUE (helpButton.hasKeyboardFocus (false));

    editor->startGuidedTutorial (guided);
    ASSERT_TRUE (editor->getCoach().hasKeyboardFocus (true));
    EXPECT_TRUE (window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_TRUE (helpButton.hasKeyboardFocus (false));
    EXPECT_TRUE (toasts().isEmpty());
}

TEST_F (GuidedTutorial, ClicksOutsideTheBubbleReachTheEditorBelow)
{
    editor->startGuidedTutorial (guided);
    editor->resized();
    auto& coach = editor->getCoach();
    auto& content = editor->getContent();

    // The knob under the dimmed area takes the mouse; the bubble takes its own.
    const auto knobCentre = coach.getTargetBounds().getCentre();
    EXPECT_EQ (content.getComponentAt (knobCentre), cutoffKnob);
    EXPECT_TRUE (coach.isParentOf (content.getComponentAt (coach.bubbleBounds().getCentre())));

    // Choosing Perform in the footer through the dimmed area ends the tutorial quietly.
    auto& perform = editor->getFooter().tabForPage (1);
    mouseClick (editor->getLocalPoint (&perform, perform.getLocalBounds().getCentre()));
    EXPECT_EQ (editor->getActivePage(), quarlow::ui::pagePerform);
    EXPECT_FALSE (running());
    EXPECT_FALSE (coach.isVisible());
    EXPECT_TRUE (toasts().isEmpty());
}
} // namespace
