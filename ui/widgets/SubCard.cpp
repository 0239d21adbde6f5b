/*
 * Maps one dropdown onto two parameters, the sub mode and the sub wave. A user's choice goes
 * through shapeChanged into the parameters, and a change of either parameter comes back through
 * the listener to syncShapeDropdown. The syncingShape flag keeps the second path from setting off
 * the first. Level, drive send and power are left to the base card, which gets its texts and
 * formatters from here.
 */
#include "ui/widgets/SubCard.h"
#include "parameters/ParameterTable.h"

#include "processor/parameters/WaveInfo.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "ui/ParameterAccess.h"
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/SoundValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
std::unique_ptr<tessik::widgets::ChoiceDropdown> makeShapeDropdown()
{
    auto dropdown = std::make_unique<tessik::widgets::ChoiceDropdown> ("Sub shape");
    dropdown->clear();
    dropdown->addItem ("SINE", 1);
    // Ids start at 1 because a combo box uses 0 for no selection. SINE takes 1, so wave index 3
    // becomes item 5.
    for (const auto& wave : waveInfoTable)
        dropdown->addItem (wave.shortName, wave.index + 2);
    dropdown->getComboBox().setTooltip (juce::String (juce::CharPointer_UTF8 ("Sub waveform \xe2\x80\x94 SINE or one of the PD wave family")));
    return dropdown;
}

PoweredSourceCard::Texts subTexts()
{
    return { "SUB", "Sub oscillator", "Sub enable", "Toggle Sub oscillator. When off the level is at -inf dB.", params::subLevel.id,
             "Sub level", params::subDriveSend.id, "DIRT",
             juce::String (juce::CharPointer_UTF8 ("Sub drive send \xe2\x80\x94 amount routed through the Drive stage")) };
}
} // namespace

SubCard::SubCard (QuarlowAudioProcessor& p) : PoweredSourceCard (p, subTexts(), makeShapeDropdown(), levelFormatter, formatPercent)
{
    getDropdown().getComboBox().onChange = [this] { shapeChanged(); };
    shapeListener = tessik::widgets::AsyncParamListener::forComponent (apvts, { params::subMode.id, params::subWave.id }, *this,
                                                                        [] (SubCard& card) { card.syncShapeDropdown(); });
    // Shows the stored shape at once, since the listener reports later changes.
    syncShapeDropdown();
    applyInitialPowerState();
}

SubCard::~SubCard()
{
    // Released first, because its callback uses the card.
    shapeListener.reset();
}

void SubCard::syncShapeDropdown()
{
    int item = 0;
    if (choiceIndex (apvts, params::subMode.id) == 0)
        item = 1;
    else
        item = juce::jmax (choiceIndex (apvts, params::subWave.id), 0) + 2;
    // The old value is put back instead of false, so a nested sync cannot end an outer one's guard
    // early.
    const auto previous = syncingShape;
    syncingShape = true;
    getDropdown().setSelectedId (item, juce::dontSendNotification);
    syncingShape = previous;
    repaint();
}

void SubCard::shapeChanged()
{
    const auto id = getDropdown().getSelectedId();
    // Id 0 means nothing is selected, and would otherwise be written as wave -2.
    if (syncingShape || id <= 0)
        return;
    // One shape is a mode and a wave: one edit.
    const quarlow::ScopedUndoStep step (apvts);
    if (id == 1)
    {
        setChoiceIndex (apvts, params::subMode.id, 0);
    }
    else
    {
        setChoiceIndex (apvts, params::subMode.id, 1);
        setChoiceIndex (apvts, params::subWave.id, id - 2);
    }
    // Reads the parameters back, so the dropdown shows what they now hold.
    syncShapeDropdown();
}
} // namespace quarlow::ui::widgets
