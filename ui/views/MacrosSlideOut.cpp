/*
 * Builds the Perform page: a header with actions, the performance controls, four macro cards, and
 * below them either the scope or the target inspector. editTargets chooses between those two, and
 * applyEditMode() carries the choice into visibility, button text and layout. Macro changes reach
 * the cards through refreshMacros(), called both by a change listener and by a timer. The page
 * owns the variation amount and hands a copy to each card whenever it changes.
 */
#include "MacrosSlideOut.h"
#include "ui/widgets/OnScreen.h"

#include "PerformPageLayout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "ui/HierarchyTier.h"
#include "ui/Icons.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/SettingsLabel.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
void styleSectionLabel (juce::Label& label, const juce::String& text)
{
    styleSettingsLabel (label, text, type::detailFont(), token (Token::textSecondary));
    label.setJustificationType (juce::Justification::centredLeft);
}

// 30 % -> 60 % -> 15 % -> 30 %.
float nextVariationAmount (float amount)
{
    // The limits lie between the steps instead of on them, so no float has to match exactly: 0.15
    // falls below 0.2, 0.3 below 0.45, and 0.6 passes both and wraps round.
    if (amount < 0.2f)
        return 0.3f;
    if (amount < 0.45f)
        return 0.6f;
    return 0.15f;
}
} // namespace

MacrosSlideOut::MacrosSlideOut (QuarlowAudioProcessor& p)
    : processor (p),
      variateButton ("Variate all macros", icons::painter (icons::IconId::dice5, 14)),
      scopeFrame (p, true),
      inspector (p)
{
    setHierarchyTier (*this, HierarchyTier::primary);
    setPadding (0);
    setTitle ("Perform page");

    header.setTitle ("Perform");
    header.setSubtitle ("Macro shaping and phrase performance");
    header.setCaption ("LIVE CONTROLS");
    addAndMakeVisible (header);

    styleSectionLabel (macrosLabel, "MACROS");
    styleSectionLabel (whatLabel, "WHAT THIS CHANGES");
    addAndMakeVisible (macrosLabel);
    addAndMakeVisible (whatLabel);

    editTargetsButton.setIcon (icons::painter (icons::IconId::pencilLine, 0), 16);
    editTargetsButton.setTitle ("Show macro target editing");
    editTargetsButton.setTooltip ("Show or hide the macro target assignments");
    editTargetsButton.onClick = [this] {
        editTargets = ! editTargets;
        applyEditMode();
    };
    addAndMakeVisible (editTargetsButton);

    variateButton.setTitle ("Variate all macros");
    variateButton.setTooltip ("Move all macro values within the selected variation amount");
    variateButton.onClick = [this]
    {
        // This has to be a named local: it then lives until the handler returns and spans the
        // whole change, whereas a temporary would be gone before the macros move.
        const quarlow::ScopedUndoStep step (processor.undoSteps);
        processor.randomiseAllMacros (variationAmount);
    };
    addAndMakeVisible (variateButton);

    amountButton.setTitle ("Variate amount");
    amountButton.setTooltip ("Cycle how far dice variation can move each macro");
    amountButton.onClick = [this] {
        variationAmount = nextVariationAmount (variationAmount);
        refreshAmountButton();
    };
    addAndMakeVisible (amountButton);

    resetButton.setIcon (icons::painter (icons::IconId::refreshCcw, 0), 16);
    resetButton.setTitle ("Reset macro values");
    resetButton.setTooltip ("Snap all four macros back to zero");
    resetButton.setHelpText ("Set every macro value to zero. Routing and depth are preserved.");
    resetButton.onClick = [this]
    {
        const quarlow::ScopedUndoStep step (processor.undoSteps);
        processor.resetMacroValues();
    };
    addAndMakeVisible (resetButton);

    // These two buttons get no bounds in resized(); they are handed to the header instead.
    header.setActions ({ { &editTargetsButton, 104 }, { &resetButton, 104 } });

    controls = std::make_unique<PerformControls> (processor);
    addAndMakeVisible (*controls);
    addAndMakeVisible (scopeFrame);

    for (int i = 0; i < 4; ++i)
    {
        cards[(size_t) i] = std::make_unique<MacroPerformanceCard> (processor, i);
        cards[(size_t) i]->setVariationAmount (variationAmount);
        addAndMakeVisible (*cards[(size_t) i]);
    }
    addAndMakeVisible (inspector);

    refreshAmountButton();
    // Must come after the cards are built: it calls resized(), which dereferences every card once
    // controls exists.
    applyEditMode();

    macroListener = tessik::widgets::AsyncChangeListener::forComponent (processor.macroChangeBroadcaster, *this,
                                                                       [] (MacrosSlideOut& page) { page.refreshMacros(); });
    startTimerHz (24);
}

// Both sources of refreshMacros() are stopped first, since that call reaches into the cards and
// the inspector, which are destroyed after this body.
MacrosSlideOut::~MacrosSlideOut()
{
    macroListener.reset();
    stopTimer();
}

// Cheap enough to call at the timer's rate, because a card whose copy still matches the processor
// returns without repainting.
void MacrosSlideOut::refreshMacros()
{
    for (auto& card : cards)
        card->refresh();
    // Outside edit mode the inspector is hidden: its rows catch up when it shows.
    if (inspector.isVisible())
        inspector.refreshRows();
}

void MacrosSlideOut::refreshAmountButton()
{
    // Rounded because the float product can land just under a whole percent, which a plain cast
    // would cut to the number below.
    amountButton.setButtonText (juce::String ((int) std::lround (variationAmount * 100.0f)) + "%");
    for (auto& card : cards)
        if (card != nullptr)
            card->setVariationAmount (variationAmount);
}

void MacrosSlideOut::applyEditMode()
{
    editTargetsButton.setButtonText (editTargets ? "HIDE EDIT" : "EDIT TARGETS");
    editTargetsButton.setVariant (editTargets ? 1 : 0);
    scopeFrame.setVisible (! editTargets);
    whatLabel.setVisible (editTargets);
    inspector.setVisible (editTargets);
    // Brings the rows up to date on showing, as refreshMacros() passes them over while the
    // inspector is hidden.
    if (editTargets)
        inspector.refreshRows();
    // The layout depends on editTargets, so switching modes needs a new pass even though the
    // page's size is unchanged.
    resized();
    repaint();
}

void MacrosSlideOut::timerCallback()
{
    // Polling rests while the page is off screen. The listener's route has no such test, so
    // announced changes still reach the cards, and the first tick after the page returns picks up
    // the rest.
    if (isOnScreen (*this))
        refreshMacros();
}

void MacrosSlideOut::resized()
{
    if (controls == nullptr) // the frame lays itself out before the parts exist
        return;
    const auto layout = layoutPerformPage (getContentBounds(), editTargets);
    header.setBounds (layout.header);
    controls->setBounds (layout.strip);
    scopeFrame.setBounds (layout.scope);
    macrosLabel.setBounds (layout.macrosLabel);
    variateButton.setBounds (layout.variate);
    amountButton.setBounds (layout.amount);
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->setBounds (layout.cards[i]);
    whatLabel.setBounds (layout.whatLabel);
    inspector.setBounds (layout.inspector);
}
} // namespace quarlow::ui::widgets
