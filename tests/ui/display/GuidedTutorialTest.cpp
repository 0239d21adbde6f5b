// The guided tutorial in an open editor: when it starts, where its coach points, and every way
// it ends. Skipped without $DISPLAY.
#include "ui/ValueControlTestSupport.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/MatrixTestSupport.h"
#include "ui/ScopedEnvironment.h"
#include "ui/UiTestSupport.h"
#include "ui/Editor.h"
#include "ui/views/MatrixPage.h"
#include "ui/views/WorkspaceHost.h"
#include "ui/widgets/VoiceFilterPanel.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/Toast.h"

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
    EXPECT_NEAR (quarlow::test::plainValue (processor, targetDepthId (1, 1)), 0.35f, 1.0e-4f);
    EXPECT_EQ (toasts(), juce::StringArray (routeMade));
    EXPECT_FALSE (running());
    EXPECT_FALSE (editor->getCoach().isVisible());
    EXPECT_TRUE (editor->getWorkspace()->getPage (quarlow::ui::pageSound)->hasKeyboardFocus (true));

    // The completion check afterwards finds nothing left to end.
    editor->checkTutorialCompletion();
    EXPECT_EQ (toasts().size(), 1);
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
