#include "Editor.h"
#include "parameters/ParameterTable.h"

#include "dsp/modulation/ModMatrixTypes.h"
#include "ParameterAccess.h"
#include "matrix/ModulationIndicators.h"
#include "matrix/RouteOperations.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "tessik/widgets/Toast.h"
#include "widgets/AudibleSetting.h"
#include "views/MatrixPage.h"
#include "views/SingleCanvasView.h"
#include "widgets/LfoCard.h"
#include "views/WorkspaceHost.h"

#include <cmath>

// The guided tutorial: LFO 1 to Filter Cutoff, pointed out in two steps by the coach.
namespace quarlow::ui
{
namespace
{
constexpr int lfo1Source = 5;
constexpr int tutorialToastMs = 1600;
constexpr int secondStepDelayMs = 1200;

int cutoffDestination()
{
    return params::filterCutoff.destination;
}

void showMatrixFullToast (juce::Component& editor)
{
    tessik::widgets::Toast::show (editor, "Matrix is full. Clear a route before adding another.",
                                  tessik::widgets::Toast::Tone::warning, tutorialToastMs);
}

void showRouteMadeToast (juce::Component& editor)
{
    tessik::widgets::Toast::show (editor, "LFO 1 now modulates Filter Cutoff", tessik::widgets::Toast::Tone::success,
                                  tutorialToastMs);
}

// A free slot, or an LFO 1 slot with a free target.
bool matrixHasRoomForLfo1 (QuarlowAudioProcessor& processor)
{
    for (int slot = 1; slot <= matrix::numSlots; ++slot)
    {
        const int source = choiceIndex (processor.apvts, matrix::slotSourceId (slot));
        if (source == 0 || (source == lfo1Source && matrix::findFreeTarget (processor, slot) > 0))
            return true;
    }
    return false;
}

// The depth LFO 1's power switch would bring back: the card's last audible one, or with no card
// (or nothing heard yet) the switch's own fallback.
float lfo1DepthToRestore (QuarlowAudioProcessor& processor, const views::WorkspaceHost* workspace)
{
    const auto* sound = workspace != nullptr ? dynamic_cast<const views::SingleCanvasView*> (workspace->getPage (pageSound)) : nullptr;
    if (const auto* card = sound != nullptr ? dynamic_cast<const widgets::LfoCard*> (sound->getCard (views::SoundCanvasSlot::lfo)) : nullptr)
        return card->getRememberedDepth();
    return widgets::AudibleSetting::fallbackFor (processor.apvts.getParameter (params::lfo1Depth.id), widgets::audibleLfoDepth, 1.0f);
}

// LFO 1 switched off (at depth 0, as every sound that leaves it alone has it), or too shallow to
// be heard, moves nothing audible through its routes. It comes on as its own power switch would.
void switchOnLfo1IfOff (QuarlowAudioProcessor& processor, const views::WorkspaceHost* workspace)
{
    if (rawParameterValue (processor.apvts, params::lfo1Depth.id) >= widgets::audibleLfoDepth)
        return;
    setParameterValue (processor.apvts, params::lfo1Depth.id, lfo1DepthToRestore (processor, workspace));
}

// A held bass note has its energy in its lowest harmonics: below about this for the notes a bass
// plays, and for a sine or a soft wave nearly all of it. A filter sweep that stays above it is
// hardly heard.
constexpr float bassEnergyTopHz = 200.0f;

// A new route sweeps the cutoff from where the knob stands (the slot's "up" mode): with LFO 1 at
// depth d, over (1 + d) / 2 of what the route's depth is worth. It is heard only where it reaches
// the note's energy, so from a knob above that band it sweeps down, and as deep as it takes to
// reach the band (never shallower than it was made). Where even the full depth would end above
// the band (a filter left wide open, as every init sound leaves it), the knob comes down to where
// the full depth reaches it.
void pointNewRouteWhereItIsHeard (QuarlowAudioProcessor& processor)
{
    auto& tree = processor.apvts;
    const int destination = cutoffDestination();
    const int slot = matrix::findRouteSlot (processor, lfo1Source, destination);
    const int target = slot > 0 ? matrix::findTargetInSlot (processor, slot, destination) : 0;
    if (target == 0 || choiceIndex (tree, params::matrixMode (slot).id) != dsp::matrixUp)
        return;
    const auto depthId = matrix::targetDepthId (slot, target);
    const float depth = getParameterValue (tree, depthId);
    const float cutoff = rawParameterValue (tree, params::filterCutoff.id);
    if (depth <= 0.0f || cutoff <= bassEnergyTopHz)
        return;

    const float lfoDepth = juce::jlimit (0.0f, 1.0f, rawParameterValue (tree, params::lfo1Depth.id));
    const float semitonesPerDepth = dsp::destinationUnit (dsp::destCutoff) * 0.5f * (1.0f + lfoDepth);
    const float neededDepth = 12.0f * std::log2 (cutoff / bassEnergyTopHz) / semitonesPerDepth;
    setParameterValue (tree, depthId, -juce::jlimit (depth, 1.0f, neededDepth));
    if (neededDepth > 1.0f)
        setParameterValue (tree, params::filterCutoff.id, bassEnergyTopHz * std::exp2 (semitonesPerDepth / 12.0f));
}

// What the tutorial adds to the route it asks for, so that the sound moves as it promises.
void makeTutorialRouteHeard (QuarlowAudioProcessor& processor, const views::WorkspaceHost* workspace, bool routeIsNew)
{
    switchOnLfo1IfOff (processor, workspace);
    if (routeIsNew)
        pointNewRouteWhereItIsHeard (processor);
}
} // namespace

void Editor::wireTutorial()
{
    helpPanel->onClose = [this] { closeSidePanel(); };
    helpPanel->onGuideMe = [this] (const juce::String& id) { startGuidedTutorial (id); };
    coach->onCancel = [this] { dismissCoach (true); };
    coach->onAssign = [this] { assignTutorialRoute(); };
    // The tutorial's route made by hand on the cutoff (dropped there or chosen from a menu) is made
    // to be heard, in that edit's own undo step.
    controlRegistry.onRouteMadeByHand = [this] (int source, int destination, bool isNew)
    {
        if (activeTutorialId.isNotEmpty() && source == lfo1Source && destination == cutoffDestination())
            makeTutorialRouteHeard (processor, workspace.get(), isNew);
    };
    if (auto* matrixPage = dynamic_cast<widgets::MatrixPage*> (workspace->getPage (pageMatrix)))
        matrixPage->onShowMe = [this] { startGuidedTutorial (learning::guidedTutorialId); };
}

void Editor::startGuidedTutorial (const juce::String& tutorialId)
{
    // Without its steps in the catalogue the coach would show an empty bubble.
    if (! learning::canRunTutorial (learningCatalogue, tutorialId))
        return;

    const int destination = cutoffDestination();
    if (destination <= 0
        || (matrix::findRouteSlot (processor, lfo1Source, destination) == 0 && ! matrixHasRoomForLfo1 (processor)))
    {
        showMatrixFullToast (*this);
        return;
    }

    focusBeforeTutorial = getCurrentlyFocusedComponent();
    closeSidePanel();
    showPage (pageSound);
    activeTutorialId = tutorialId;
    tutorialStep = 0;
    ++tutorialRun;

    coach->setVisible (true);
    coach->toFront (false);
    refreshTutorialCoachBounds();
    coach->grabKeyboardFocus();
}

void Editor::refreshTutorialCoachBounds()
{
    if (activeTutorialId.isEmpty() || coach == nullptr)
        return;
    const auto* tutorial = learningCatalogue.findTutorial (activeTutorialId);
    if (tutorial == nullptr || tutorial->steps.size() < 2)
        return;

    const auto chip = content.getLocalArea (footer.get(), footer->getLfoChipBounds());
    if (tutorialStep > 0)
    {
        juce::Rectangle<int> target;
        if (workspace != nullptr)
            target = content.getLocalArea (workspace.get(), workspace->getCutoffKnobBounds());
        // The step asks for a drag from the chip onto the knob: both stay in the light.
        coach->setStep (tutorial->steps[1], target, true, chip);
        return;
    }

    coach->setStep (tutorial->steps[0], chip, false);
    tutorialStep = 1;
    juce::Timer::callAfterDelay (secondStepDelayMs,
                                 [editor = juce::Component::SafePointer<Editor> (this), run = tutorialRun]
                                 {
                                     if (editor != nullptr)
                                         editor->showSecondTutorialStep (run);
                                 });
}

void Editor::showSecondTutorialStep (int run)
{
    // A run dismissed and started again within the delay keeps its own first step for the delay.
    if (run != tutorialRun || activeTutorialId.isEmpty() || tutorialStep != 1)
        return;
    tutorialStep = 2;
    refreshTutorialCoachBounds();
}

void Editor::dismissCoach (bool restoreFocus)
{
    if (activeTutorialId.isEmpty())
        return;
    activeTutorialId.clear();
    tutorialStep = 0;
    coach->setVisible (false);
    matrix::clearDropHighlights (controlRegistry);

    if (restoreFocus)
    {
        if (focusBeforeTutorial != nullptr && focusBeforeTutorial->isShowing())
            focusBeforeTutorial->grabKeyboardFocus();
        else if (workspace != nullptr)
            workspace->focusCurrentPage();
    }
    focusBeforeTutorial = nullptr;
}

void Editor::assignTutorialRoute()
{
    const int destination = cutoffDestination();
    bool assigned = false;
    if (destination > 0)
    {
        // The route and what makes it heard are one edit: one undo takes all of it back.
        ScopedUndoStep step (processor.undoSteps);
        const bool isNew = matrix::findRouteSlot (processor, lfo1Source, destination) == 0;
        assigned = matrix::assignRoute (processor, lfo1Source, destination);
        if (assigned)
        {
            step.recordSoFar();
            makeTutorialRouteHeard (processor, workspace.get(), isNew);
        }
    }
    if (! assigned)
    {
        showMatrixFullToast (*this);
        dismissCoach (true);
        return;
    }
    showRouteMadeToast (*this);
    dismissCoach (false);
    if (workspace != nullptr)
        workspace->focusCurrentPage();
}

void Editor::checkTutorialCompletion()
{
    if (activeTutorialId != learning::guidedTutorialId)
        return;
    // A preview lends the browser's sound for a moment: a route there is not the musician's.
    if (processor.isAnyAuditionRunning())
        return;
    const int destination = cutoffDestination();
    if (destination > 0 && matrix::findRouteSlot (processor, lfo1Source, destination) > 0)
    {
        showRouteMadeToast (*this);
        dismissCoach (false);
    }
}
} // namespace quarlow::ui
