// The guided tutorial in an open editor: when it starts, where its coach points, and every way
// it ends. Skipped without $DISPLAY.
#include "ui/ValueControlTestSupport.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "support/HeldNoteRender.h"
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
    EXPECT_EQ (toasts(), juce::StringArray (routeMade));
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_TRUE (editor->getWorkspace()->getPage (quarlow::ui::pageSound)->hasKeyboardFocus (true));

    // The completion check afterwards finds nothing left to end.
    editor->checkTutorialCompletion();
    EXPECT_EQ (toasts().size(), 1);
}

// Where the tutorial points its new route: toward the note's energy at the foot of the cutoff's
// range (below 200 Hz), as deep as it takes to reach it from the knob, and the knob comes down only
// where no depth would reach.
TEST_F (GuidedTutorial, ItsNewRouteSweepsTowardTheNotesEnergy)
{
    struct Row
    {
        const char* what;
        float cutoff, lfoDepth;
        float depth, cutoffAfter;
    };
    const Row rows[] = {
        { "in the band already: up, as made", 150.0f, 1.0f, 0.35f, 150.0f },
        { "as made, down reaches the band", 400.0f, 1.0f, -0.35f, 400.0f },
        { "down as deep as 1300 Hz to 200 Hz takes", 1300.0f, 1.0f, -0.675f, 1300.0f },
        { "deeper with LFO 1 at half depth", 1300.0f, 0.5f, -0.9f, 1300.0f },
        { "wide open: the knob comes down to where the full depth reaches", 20000.0f, 1.0f, -1.0f, 3200.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        quarlow::test::setPlain (processor, "filterCutoff", row.cutoff);
        quarlow::test::setPlain (processor, "lfo1Depth", row.lfoDepth);
        quarlow::test::recordEdits (processor);

        editor->startGuidedTutorial (guided);
        editor->resized();
        editor->getCoach().getAssignButton().onClick();
        const int slot = quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff);
        ASSERT_GT (slot, 0);
        EXPECT_NEAR (quarlow::test::plainValue (processor, targetDepthId (slot, 1)), row.depth, 0.002f);
        EXPECT_NEAR (quarlow::test::plainValue (processor, "filterCutoff"), row.cutoffAfter, 0.5f);

        ASSERT_TRUE (quarlow::test::undoRecorded (processor));
        ASSERT_EQ (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
    }
}

// The init sounds leave LFO 1 at depth 0 and the filter wide open: the route the tutorial makes,
// by "Assign for me", by the drop the coach asks for or by either menu that offers it (the knob's
// "Modulate from", the LFO 1 chip's destinations), must still be heard, and one undo takes back
// all it changed. Heard: over two seconds of a held C3, the level of the band that holds the
// note's energy moves by a clear amount against the sound without the route, in step with LFO 1.
TEST_F (GuidedTutorial, TheRouteMadeOnAnInitSoundIsHeardAndOneUndoTakesItBack)
{
    enum class Way
    {
        assigned,
        dropped,
        knobMenu,
        chipMenu
    };
    const char* const wayNames[] = { ", assigned", ", dropped", ", from the knob's menu", ", from the chip's menu" };
    struct Row
    {
        juce::String preset;
        Way way;
    };
    // Every way on the plainest init sound and on one whose cutoff is set, and every other init
    // sound the coach's way.
    std::vector<Row> rows;
    for (const auto way : { Way::assigned, Way::dropped, Way::knobMenu, Way::chipMenu })
        for (const char* preset : { "init_clean.xml", "reese_classic.xml" })
            rows.push_back ({ preset, way });
    const quarlow::presets::Catalogue catalogue;
    for (const auto* entry : catalogue.getAllPresets())
        if (entry->displayName.startsWith ("init") && entry->xml != "init_clean.xml")
            rows.push_back ({ entry->xml, Way::assigned });
    ASSERT_GE (rows.size(), 12u) << "the init sounds are in the catalogue";

    // C3, and the band of its first seven harmonics, where every init sound has its energy.
    constexpr int heldNote = 48;
    constexpr double seconds = 2.0, bandLowHz = 100.0, bandHighHz = 1000.0;
    const auto render = [&]
    { return quarlow::test::renderHeldNote (processor, heldNote, seconds, quarlow::dsp::sourceLfo1, bandLowHz, bandHighHz); };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.preset + wayNames[(int) row.way]);
        const auto preset = quarlow::presets::loadFactoryPresetXml (row.preset);
        ASSERT_NE (preset, nullptr);
        ASSERT_TRUE (processor.applyPresetXml (*preset, false));
        ASSERT_EQ (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f) << "the sound this is about";
        quarlow::test::recordEdits (processor);
        const auto before = processor.apvts.copyState().createXml();
        const auto plain = render();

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
        ASSERT_GT (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
        EXPECT_GT (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f);

        // What the route does to the band, frame by frame, while the note sounds.
        const auto routed = render();
        const double loudest = *std::max_element (plain.bandDb.begin(), plain.bandDb.end());
        std::vector<double> change, lfo;
        for (size_t i = 0; i < plain.bandDb.size(); ++i)
            if (plain.bandDb[i] > loudest - 60.0)
            {
                change.push_back (routed.bandDb[i] - plain.bandDb[i]);
                lfo.push_back (routed.source[i]);
            }
        ASSERT_GE (change.size(), 6u) << "the note sounds for a few frames at least";
        const auto [least, most] = std::minmax_element (change.begin(), change.end());
        const auto [darkest, brightest] = std::minmax_element (routed.centreHz.begin(), routed.centreHz.end());
        EXPECT_GT (*most - *least, 3.0) << "the band between " << bandLowHz << " and " << bandHighHz << " Hz moved from "
                                        << *least << " to " << *most << " dB against the sound without the route; its spectral centre from "
                                        << *darkest << " to " << *brightest << " Hz, with the cutoff at "
                                        << quarlow::test::plainValue (processor, "filterCutoff") << " Hz";
        // The filter bites only near the low end of the sweep, so the band follows LFO 1 unevenly.
        EXPECT_GT (std::abs (quarlow::test::correlation (change, lfo)), 0.7) << "the band moves with LFO 1";

        ASSERT_TRUE (quarlow::test::undoRecorded (processor));
        const auto undone = processor.apvts.copyState().createXml();
        EXPECT_EQ (quarlow::test::plainValue (processor, "lfo1Depth"), 0.0f);
        EXPECT_EQ (quarlow::ui::matrix::findRouteSlot (processor, lfo1, m.cutoff), 0);
        EXPECT_TRUE (undone->isEquivalentTo (before.get(), false)) << "one undo gives the sound back as it was";
        EXPECT_TRUE (render().samples == plain.samples) << "and it plays as it did";
    }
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
