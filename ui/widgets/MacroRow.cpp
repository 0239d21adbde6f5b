/*
 * Edits the routing of one macro through the processor's parameters: menus and depth bars write
 * them, and refresh() reads them back into the widgets. The parameters hold the routing, so
 * choosing or clearing a destination ends with refresh() instead of setting the buttons directly.
 * A target button opens the menu from buildDestinationMenu(), and the picked item leads to
 * chooseDestination(). paint() and resized() both ask layoutMacroRowColumns() for their columns,
 * which keeps the drawn number and badge in line with the child components.
 */
#include "MacroRow.h"
#include "parameters/ParameterTable.h"

#include "LabelText.h"
#include "MacroColour.h"
#include "MacroRowColumns.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "ui/DisplayText.h"
#include "ui/Icons.h"
#include "ui/ParameterAccess.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
const juce::String unassigned ("(unassigned)");
constexpr int shownTargets = 4;
constexpr int allTargets = 8;
} // namespace

MacroRow::MacroRow (QuarlowAudioProcessor& p, int index)
    : processor (p), macroIndex (index), clearButton ("Clear macro routing", icons::centredPainter (icons::IconId::x, 16))
{
    nameLabel.setEditable (true, true, false);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, token (Token::textPrimary));
    nameLabel.setColour (juce::Label::backgroundColourId, token (Token::bgSurface2).withMultipliedAlpha (0.72f));
    nameLabel.setColour (juce::Label::outlineColourId, token (Token::borderHair).withMultipliedAlpha (0.72f));
    nameLabel.setFont (type::font (type::style::bodySmall));
    nameLabel.setTooltip ("Macro name");
    nameLabel.onTextChange = [this] { processor.setMacroName (macroIndex, nameLabel.getText().trim()); };
    addAndMakeVisible (nameLabel);

    for (int k = 0; k < shownTargets; ++k)
    {
        auto button = std::make_unique<tessik::widgets::CommandButton> ("", 0);
        button->setIcon (icons::centredPainter (icons::IconId::chevronDown, 14), 14);
        button->setTooltip ("Macro target " + juce::String (k + 1));
        button->onClick = [this, k] { showDestinationMenu (k); };
        addAndMakeVisible (*button);
        targetButtons[(size_t) k] = std::move (button);

        // Signed: dragging left of the centre writes a negative depth.
        auto& bar = depthBars[(size_t) k];
        bar.setTooltip ("Macro target " + juce::String (k + 1) + " depth");
        bar.setEditable (true);
        bar.setShowValueReadout (false);
        // Indices here start at 0 and parameter ids at 1, so the first bar of macro 0 uses
        // macroTargetDepth (1, 1). The callbacks capture the id by value because they outlive this
        // pass of the loop.
        const auto depthId = params::macroTargetDepth (macroIndex + 1, k + 1).id;
        bar.onGestureStart = [this, depthId] {
            if (auto* param = processor.apvts.getParameter (depthId))
                param->beginChangeGesture();
        };
        // The host expects a normalised 0..1 value, so the signed depth goes through the
        // parameter's own range first. The begin and end calls around it mark the drag as one
        // gesture for the host.
        bar.onValueChange = [this, depthId] (float x) {
            if (auto* param = processor.apvts.getParameter (depthId))
                param->setValueNotifyingHost (param->convertTo0to1 (x));
        };
        bar.onGestureEnd = [this, depthId] {
            if (auto* param = processor.apvts.getParameter (depthId))
                param->endChangeGesture();
        };
        addAndMakeVisible (bar);
    }

    clearButton.setTitle ("Clear macro routing");
    clearButton.setTooltip ("Clear macro routing");
    clearButton.setHelpText ("Remove this macro's destination assignment.");
    clearButton.onClick = [this] { clearRouting(); };
    addAndMakeVisible (clearButton);

    setTitle ("Macro " + juce::String (macroIndex + 1) + " assignment row");
    // setSize() runs resized() at once, and that dereferences the target buttons, so it must stay
    // after the loop that creates them. refresh() needs them too.
    setSize (704, 64);
    refresh();
}

MacroRow::~MacroRow()
{
    // Gone while the mouse still holds a bar (the editor closed mid-drag): its host gesture ends
    // now, while the row its callbacks reach is still whole.
    for (auto& bar : depthBars)
        bar.endDrag();
}

void MacroRow::refresh()
{
    bool changed = showLabelText (nameLabel, displayableName (processor.getMacroName (macroIndex)));

    for (int k = 0; k < shownTargets; ++k)
    {
        auto text = unassigned;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (params::macroTargetDest (macroIndex + 1, k + 1).id)))
        {
            const int i = choice->getIndex();
            // Choice 0 stands for no destination; an index beyond the list keeps the unassigned
            // text as well.
            if (i > 0 && i < choice->choices.size())
                text = choice->choices[i];
        }
        auto& button = *targetButtons[(size_t) k];
        if (button.getButtonText() != text)
        {
            button.setButtonText (text);
            changed = true;
        }
        button.setAlpha (text == unassigned ? 0.62f : 1.0f);

        auto& bar = depthBars[(size_t) k];
        if (processor.apvts.getParameter (params::macroTargetDepth (macroIndex + 1, k + 1).id) != nullptr)
        {
            const float depth = getParameterValue (processor.apvts, params::macroTargetDepth (macroIndex + 1, k + 1).id);
            // Compared before setValue(), since afterwards the bar would already hold the new
            // depth and the change would not trigger a repaint.
            changed = changed || ! juce::approximatelyEqual (bar.getValue(), depth);
            bar.setValue (depth);
        }
        // An unassigned target hides its bar, but the depth is still read above, so the bar is up
        // to date when it is shown again.
        bar.setVisible (text != unassigned);
    }

    if (changed)
        repaint();
}

juce::PopupMenu MacroRow::buildDestinationMenu (int target)
{
    juce::PopupMenu menu;
    // The menu items carry the clamped target, so a request for target 9 edits the fourth one,
    // index 3.
    target = juce::jlimit (0, shownTargets - 1, target);
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (params::macroTargetDest (macroIndex + 1, target + 1).id));
    if (choice == nullptr)
        return menu;

    const int current = choice->getIndex();
    // The menu is shown asynchronously and may outlast the row. The pointer is null once the row
    // is deleted, and the choice is then dropped.
    juce::Component::SafePointer<MacroRow> safe (this);
    juce::PopupMenu::Item none (unassigned);
    none.setTicked (current == 0).setAction ([safe, target] {
        if (auto* row = safe.getComponent())
            row->chooseDestination (target, 0);
    });
    menu.addItem (std::move (none));
    menu.addSeparator();

    for (int i = 1; i < choice->choices.size(); ++i)
    {
        // A macro may not drive another macro.
        if (choice->choices[i].startsWith ("macro "))
            continue;
        juce::PopupMenu::Item item (choice->choices[i]);
        // The id follows the choice index, not the position in the menu, because skipped entries
        // leave holes: choice 3 has id 4 wherever it appears.
        item.setID (i + 1).setTicked (i == current).setAction ([safe, target, i] {
            if (auto* row = safe.getComponent())
                row->chooseDestination (target, i);
        });
        menu.addItem (std::move (item));
    }
    return menu;
}

void MacroRow::chooseDestination (int target, int index)
{
    // The destination and the depth a fresh target starts at are one edit.
    const quarlow::ScopedUndoStep step (processor.undoSteps);
    setChoiceIndex (processor.apvts, params::macroTargetDest (macroIndex + 1, target + 1).id, index);
    const auto depthId = params::macroTargetDepth (macroIndex + 1, target + 1).id;
    // A fresh destination with a depth of 0 would do nothing, so it starts at 0.5. A depth already
    // set, say -0.3, is kept, and choosing index 0 leaves the depth as it is.
    if (index > 0 && processor.apvts.getParameter (depthId) != nullptr && std::abs (getParameterValue (processor.apvts, depthId)) < 0.001f)
        setParameterValue (processor.apvts, depthId, 0.5f);
    refresh();
}

void MacroRow::showDestinationMenu (int target)
{
    auto menu = buildDestinationMenu (target);
    // No items means that the destination parameter was not found, so there is nothing to show.
    if (menu.getNumItems() == 0)
        return;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (targetButtons[(size_t) juce::jlimit (0, 3, target)].get()));
}

void MacroRow::clearRouting()
{
    // Opened before the loop so that all sixteen writes, a destination and a depth for each of
    // eight targets, belong to one undo step.
    const quarlow::ScopedUndoStep step (processor.undoSteps);
    // Runs past the four targets on display; otherwise the hidden ones would stay routed after a
    // clear.
    for (int k = 0; k < allTargets; ++k)
    {
        setParameterValue (processor.apvts, params::macroTargetDest (macroIndex + 1, k + 1).id, 0.0f);
        setParameterValue (processor.apvts, params::macroTargetDepth (macroIndex + 1, k + 1).id, 0.0f);
    }
    refresh();
}

void MacroRow::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (token (Token::bgSurface).withMultipliedAlpha (0.56f));
    g.fillRoundedRectangle (b, 2.0f);
    g.setColour (token (Token::borderHair).withMultipliedAlpha (0.64f));
    g.drawRoundedRectangle (b.reduced (0.5f), 2.0f, 1.0f);

    const auto c = layoutMacroRowColumns (getLocalBounds());
    // Clamped once for both uses, so that the number drawn and the badge colour name the same
    // macro.
    const int shown = juce::jlimit (0, 3, macroIndex);
    type::drawText (g, type::style::bodySmall, "M" + juce::String (shown + 1), c.number, token (Token::textSecondary), juce::Justification::centredLeft);
    if (! c.badge.isEmpty())
    {
        g.setColour (macroColour (shown));
        g.fillEllipse (c.badge.toFloat().withSizeKeepingCentre (8.0f, 8.0f));
    }
}

void MacroRow::resized()
{
    const auto c = layoutMacroRowColumns (getLocalBounds());
    nameLabel.setBounds (c.name.getX(), c.name.getY(), c.name.getWidth(), 48);
    if (! c.trailing.isEmpty())
        clearButton.setBounds (c.trailing.withSizeKeepingCentre (juce::jmin (48, c.trailing.getWidth()), juce::jmin (48, c.trailing.getHeight())));

    for (int k = 0; k < shownTargets; ++k)
    {
        const auto column = c.target (k);
        auto& button = *targetButtons[(size_t) k];
        auto& bar = depthBars[(size_t) k];
        if (column.isEmpty())
        {
            button.setBounds ({});
            continue;
        }
        auto area = column.withSizeKeepingCentre (column.getWidth(), juce::jmin (48, column.getHeight()));
        // A 48 px column gives 24 px to the button and 4 to the gap, then 18 of the remaining 20
        // to the bar. The gap is dropped when it would leave the bar without a single pixel.
        button.setBounds (area.removeFromTop (juce::jmin (24, area.getHeight())));
        if (area.getHeight() >= 5)
            area.removeFromTop (4);
        bar.setBounds (area.removeFromTop (juce::jmin (18, area.getHeight())));
        bar.setShowValueReadout (false);
        bar.setBarWidth (column.getWidth());
    }
}
} // namespace quarlow::ui::widgets
