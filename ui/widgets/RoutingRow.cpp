/*
 * Shows and edits one modulation slot whose whole state lives in the parameter tree. User edits
 * write parameters; parameterListener then calls refresh() and refreshDepth(), which derive
 * routeState, complete and clearable again and restyle the controls. paint() and the clear button
 * read those derived fields, so they must be current before either is used. Two relays watch the
 * mouse and the keyboard focus, and tell the owner through onActivated and onDestinationHover
 * which row is in use.
 */
#include "RoutingRow.h"

#include "processor/undo/ScopedUndoStep.h"
#include "RouteColumns.h"
#include "tessik/apvts/ChoiceMenu.h"
#include "ui/ControlSurface.h"
#include "ui/Icons.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/matrix/SourceChips.h"
#include "ui/ParameterAccess.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// A depth has to exceed this in size, in either direction, to count as set; this absorbs tiny
// remainders around zero.
constexpr float audibleDepth = 0.0001f;

// For example, slotId ("mod", 3, "Source") gives "mod3Source".
juce::String slotId (const juce::String& prefix, int slot, const juce::String& suffix)
{
    return prefix + juce::String (slot) + suffix;
}

// A negative index becomes 0, which callers read as nothing chosen, or as the first mode or curve.
int indexOrZero (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return juce::jmax (0, choiceIndex (tree, id));
}


// The control's capped size centred in its column; nothing when the column has no area.
void placeCentred (juce::Component* control, juce::Rectangle<int> column, int maxWidth, int maxHeight)
{
    if (control == nullptr || column.isEmpty())
        return;
    // A 160 x 96 column with a 160 x 48 limit gives a control 48 px high with 24 px free above and
    // below.
    control->setBounds (column.withSizeKeepingCentre (juce::jmin (maxWidth, column.getWidth()), juce::jmin (maxHeight, column.getHeight())));
}

// Writes a value in the parameter's own units, inside whatever gesture the caller holds.
void writePlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    if (auto* p = tree.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace

// The slot number is clamped before any id is built from it, so a slotNumber of 0 edits slot 1.
// The controls must exist before the setSize() and refresh() calls at the end, which place and
// style them.
RoutingRow::RoutingRow (juce::AudioProcessorValueTreeState& t, int slotNumber)
    : tree (t),
      slot (juce::jlimit (1, matrix::numSlots, slotNumber)),
      slotText (juce::String (slot)),
      clearButton ("Clear modulation slot", icons::centredPainter (icons::IconId::x, 16))
{
    clearButton.setTitle ("Clear modulation slot");
    // Tooltip and help text are first values: the refresh() at the end replaces both to suit the
    // slot's state. The title stays.
    clearButton.setTooltip ("Clear modulation slot");
    clearButton.setHelpText ("Remove the source, destination, and amount from this slot.");
    clearButton.onClick = [this] { clearSlot(); };
    setTitle ("Modulation route " + slotText);

    sourceChip = matrix::makeSourceChip ("off", "OFF");
    sourceChip->setDraggable (false);
    sourceChip->setOnActivate ([this] { showSourceMenu(); });
    addAndMakeVisible (*sourceChip);

    // The row edits target 1 of the slot. Its other targets have no control here, yet they count
    // towards the route state and are cleared with it.
    destinationDropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (tree, id ("mod", "Target1Dest"), "Modulation destination");
    destinationDropdown->getComboBox().setTooltip ("Select where this modulation source is routed to");
    addAndMakeVisible (*destinationDropdown);

    // The bar edits the signed depth: a negative route stays negative until the user drags it across zero.
    depthBar.setTooltip ("Modulation depth. Drag to set the amount applied to the destination.");
    depthBar.setEditable (true);
    const auto depthId = id ("mod", "Target1Depth");
    // Start and end must come in pairs around the writes, so that the host records one drag as one
    // gesture.
    depthBar.onGestureStart = [this, depthId] {
        if (auto* p = tree.getParameter (depthId))
            p->beginChangeGesture();
    };
    depthBar.onValueChange = [this, depthId] (float x) { writePlain (tree, depthId, x); };
    depthBar.onGestureEnd = [this, depthId] {
        if (auto* p = tree.getParameter (depthId))
            p->endChangeGesture();
    };
    addAndMakeVisible (depthBar);

    // Gives null when the parameter is missing or is not a choice, which is why later code checks
    // modeControl and curveControl before use.
    auto makeSegments = [this] (const juce::String& parameterId, juce::StringArray labels, juce::StringArray tips) {
        std::unique_ptr<tessik::widgets::SegmentedControl> control;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId)))
        {
            control = std::make_unique<tessik::widgets::SegmentedControl> (*choice, labels);
            for (int i = 0; i < control->getNumCells() && i < tips.size(); ++i)
                control->getCell (i)->setTooltip (tips[i]);
            addAndMakeVisible (*control);
        }
        return control;
    };
    modeControl = makeSegments (id ("matrix", "Mode"), modeLabels(),
                                { "Increase only", "Decrease only", "Bidirectional", "Absolute value" });
    curveControl = makeSegments (id ("matrix", "Curve"), curveLabels(), { "Linear response", "Exponential response" });

    addAndMakeVisible (clearButton);

    // Holds every parameter that slotRouteState() and slotHasSettings() read, for all targets; one
    // left out would let the row's look go stale.
    juce::StringArray ids { id ("mod", "Source"), id ("matrix", "Mode"), id ("matrix", "Curve") };
    for (int j = 1; j <= matrix::numTargets; ++j)
    {
        ids.add (matrix::targetDestId (slot, j));
        ids.add (matrix::targetDepthId (slot, j));
    }
    parameterListener = tessik::widgets::AsyncParamListener::forComponent (tree, ids, *this, [] (RoutingRow& row) {
        row.refresh();
        row.refreshDepth();
    });

    hoverRelay = std::make_unique<HoverRelay> (*this);
    // The true also brings in events from child controls, so the row stays hovered while the
    // pointer is over one of them.
    addMouseListener (hoverRelay.get(), true);
    focusRelay = std::make_unique<FocusRelay> (*this);

    // At 704 px the depth column comes out empty (704 - 32 - 336 - 328 - 8 = 0), so resized()
    // gives the bar its first bounds once the row is wider.
    setSize (704, 96);
    refresh();
    refreshDepth();
}

RoutingRow::~RoutingRow()
{
    // Gone while the mouse still holds the depth bar: its host gesture ends while the row is whole.
    depthBar.endDrag();
    // No refresh may reach a row that is being taken apart. The hover relay is likewise
    // unregistered before it is freed, as the component holds a plain pointer to it.
    parameterListener.reset();
    focusRelay.reset();
    removeMouseListener (hoverRelay.get());
    hoverRelay.reset();
}

juce::String RoutingRow::id (const juce::String& prefix, const juce::String& suffix) const
{
    return prefix + slotText + suffix;
}

// Static, so a slot can be judged without a row for it. A route is complete when there is a source
// and at least one target has both a destination and an audible depth.
int RoutingRow::slotRouteState (juce::AudioProcessorValueTreeState& tree, int slot)
{
    slot = juce::jlimit (1, matrix::numSlots, slot);
    const int source = indexOrZero (tree, slotId ("mod", slot, "Source"));
    bool anyDest = false, anyDepth = false, anyRoute = false;
    for (int j = 1; j <= matrix::numTargets; ++j)
    {
        const bool dest = indexOrZero (tree, matrix::targetDestId (slot, j)) > 0;
        const bool depth = std::abs (getParameterValue (tree, matrix::targetDepthId (slot, j))) > audibleDepth;
        anyDest = anyDest || dest;
        anyDepth = anyDepth || depth;
        // Tested per target: a destination on one target and a depth on another do not add up to a
        // route.
        anyRoute = anyRoute || (dest && depth);
    }
    // Without a source, a leftover destination or depth still makes the slot incomplete rather
    // than empty.
    if (source <= 0)
        return (anyDest || anyDepth) ? routeIncomplete : routeEmpty;
    return anyRoute ? routeComplete : routeIncomplete;
}

juce::StringArray RoutingRow::modeLabels()
{
    // The order matches the tooltips given in the constructor, and index 0 is what clearSlot()
    // restores. The third label is raw UTF-8, which juce::String needs to be told.
    return { "+", "-", juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")), "ABS" };
}

juce::StringArray RoutingRow::curveLabels()
{
    return { "LIN", "EXP" };
}

// Looks wider than slotRouteState(): a slot with nothing but its curve on EXP is routeEmpty, yet
// it has something to clear.
bool RoutingRow::slotHasSettings (juce::AudioProcessorValueTreeState& tree, int slot)
{
    slot = juce::jlimit (1, matrix::numSlots, slot);
    if (indexOrZero (tree, slotId ("mod", slot, "Source")) > 0 || indexOrZero (tree, slotId ("matrix", slot, "Mode")) > 0
        || indexOrZero (tree, slotId ("matrix", slot, "Curve")) > 0)
        return true;
    for (int j = 1; j <= matrix::numTargets; ++j)
        if (indexOrZero (tree, matrix::targetDestId (slot, j)) > 0
            || std::abs (getParameterValue (tree, matrix::targetDepthId (slot, j))) > audibleDepth)
            return true;
    return false;
}

void RoutingRow::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void RoutingRow::refresh()
{
    const int s = indexOrZero (tree, id ("mod", "Source"));
    // The clamp keeps an unexpected index from reading outside the table; anything above 16 shows
    // entry 16.
    const auto& info = matrix::modSources[(size_t) juce::jlimit (0, 16, s)];
    shownSource = info.index;
    matrix::showSource (*sourceChip, info.id, info.shortLabel, info.label, s == 0);
    sourceChip->setDraggable (false);

    // These three fields are set first because the alphas below, refreshClearButton() and the next
    // paint() depend on them.
    routeState = slotRouteState (tree, slot);
    complete = routeState == routeComplete;
    clearable = slotHasSettings (tree, slot);

    // Mode and curve at index 0 in an unfinished route fade slightly more (0.62) than ones that
    // have been changed (0.66).
    const bool neutral = ! complete && indexOrZero (tree, id ("matrix", "Mode")) == 0 && indexOrZero (tree, id ("matrix", "Curve")) == 0;
    const bool partial = routeState == routeIncomplete;
    // An unused slot steps back, but its texts stay readable as those of a disabled control.
    sourceChip->setAlpha (complete ? 1.0f : partial ? 0.86f : 0.72f);
    destinationDropdown->setAlpha (complete ? 1.0f : partial ? 0.76f : 0.66f);
    // A source and a destination chosen here still need their amount, and this bar is where it
    // is set: it shows from then on, also while a drag passes zero on its way through.
    const bool depthWanted = complete || (s > 0 && indexOrZero (tree, id ("mod", "Target1Dest")) > 0);
    depthBar.setVisible (depthWanted);
    depthBar.setAlpha (depthWanted ? 1.0f : 0.0f);
    const float segmentAlpha = complete ? 1.0f : neutral ? 0.62f : 0.66f;
    for (auto* control : { modeControl.get(), curveControl.get() })
        if (control != nullptr)
            control->setAlpha (segmentAlpha);

    refreshClearButton();
    repaint();
}

juce::Colour RoutingRow::accent() const
{
    return shownSource != 0 ? matrix::sourceColour (shownSource) : token (Token::textDisabled);
}

void RoutingRow::refreshDepth()
{
    if (tree.getParameter (id ("mod", "Target1Depth")) != nullptr)
        depthBar.setValue (getParameterValue (tree, id ("mod", "Target1Depth")));
}

// The button's strength while the pointer is elsewhere. The last value, 0.36, is for an empty slot
// that has a mode or curve set.
float RoutingRow::restingClearAlpha() const
{
    if (! clearable)
        return 0.0f;
    return complete ? 0.88f : routeState == routeIncomplete ? 0.58f : 0.36f;
}

void RoutingRow::refreshClearButton()
{
    clearButton.setEnabled (clearable);
    clearButton.setVisible (clearable);
    // Hovering is taken into account here too, so a parameter change under the pointer does not
    // drop the button to its resting strength.
    clearButton.setAlpha (hovered && clearable ? (complete ? 1.0f : 0.72f) : restingClearAlpha());

    // The order of the tests matters: the final branch is reached by a slot that is clearable but
    // routeEmpty, which leaves just mode or curve to remove.
    juce::String tip, help;
    if (! clearable)
        tip = "No route to clear", help = "This modulation slot is empty.";
    else if (complete)
        tip = "Clear modulation route", help = "Remove the source, destination, amount, mode, and curve from this slot.";
    else if (routeState == routeIncomplete)
        tip = "Clear incomplete route", help = "Remove the preconfigured source, destination, amount, mode, or curve from this slot.";
    else
        tip = "Clear preconfigured route", help = "Remove the preconfigured mode or curve from this empty slot.";
    clearButton.setTooltip (tip);
    clearButton.setHelpText (help);
}

void RoutingRow::clearSlot()
{
    // Leaves before the undo step is opened, so a slot with nothing to clear adds none.
    if (! clearable)
        return;
    quarlow::ScopedUndoStep step (tree);
    // The source first, on its own: the slot falls silent before anything else of it changes,
    // and undo gives the source back only once the rest is whole again.
    setParameterValue (tree, id ("mod", "Source"), 0.0f);
    step.recordSoFar();
    setParameterValue (tree, id ("matrix", "Mode"), 0.0f);
    setParameterValue (tree, id ("matrix", "Curve"), 0.0f);
    // Goes through all targets, not just the one shown: a leftover destination or depth would keep
    // the slot incomplete.
    for (int j = 1; j <= matrix::numTargets; ++j)
    {
        setParameterValue (tree, matrix::targetDestId (slot, j), 0.0f);
        setParameterValue (tree, matrix::targetDepthId (slot, j), 0.0f);
    }
}

void RoutingRow::showSourceMenu()
{
    const auto sourceId = id ("mod", "Source");
    if (tree.getParameter (sourceId) == nullptr)
        return;
    // The row is made the active one before its menu opens.
    if (onActivated)
        onActivated();

    juce::StringArray labels;
    for (const auto& info : matrix::modSources)
        labels.add (info.label);
    juce::PopupMenu menu;
    tessik::apvts::populateChoiceMenu (menu, tree, sourceId, labels);

    // Menu item ids start at 1, because a JUCE popup reports 0 when it is dismissed: source 0 is
    // item 1, source 5 is item 6.
    const int current = indexOrZero (tree, sourceId) + 1;
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (sourceChip.get())
                       .withItemThatMustBeVisible (current)
                       .withInitiallySelectedItem (current)
                       .withMinimumWidth (sourceChip->getWidth())
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (44);
    // With a parent the menu is drawn inside the editor's window instead of in a desktop window of
    // its own.
    if (auto* top = getTopLevelComponent(); top != nullptr && top != this)
        options = options.withParentComponent (top);
    // Returns before anything is chosen; a new source reaches the row later through
    // parameterListener.
    menu.showMenuAsync (options);
}

// Runs on every mouse move. The repaint happens on the first one only, while the destination is
// reported each time, so a change made under the pointer is passed on.
void RoutingRow::pointerOver()
{
    if (! hovered)
    {
        hovered = true;
        if (clearable)
            clearButton.setAlpha (complete ? 1.0f : 0.72f);
        repaint();
    }
    reportHover();
}

void RoutingRow::pointerLeft (juce::Point<int> positionInRow)
{
    // Leaving a child control also arrives here. If the pointer is still within the row, as when
    // it moves from the chip to bare ground, the hover stays.
    if (getLocalBounds().contains (positionInRow) || ! hovered)
        return;
    hovered = false;
    if (clearable)
        clearButton.setAlpha (restingClearAlpha());
    repaint();
}

void RoutingRow::reportHover()
{
    // Index 0 is reported as well, when target 1 has no destination.
    if (onDestinationHover)
        onDestinationHover (indexOrZero (tree, id ("mod", "Target1Dest")));
}

void RoutingRow::HoverRelay::mouseMove (const juce::MouseEvent&) { row->pointerOver(); }
void RoutingRow::HoverRelay::mouseEnter (const juce::MouseEvent&) { row->pointerOver(); }
// The event may come from a child and carry that child's coordinates, so it is converted to the
// row's before the bounds test.
void RoutingRow::HoverRelay::mouseExit (const juce::MouseEvent& e) { row->pointerLeft (e.getEventRelativeTo (row).getPosition()); }

// A press anywhere in the row, on a child control too, activates it.
void RoutingRow::HoverRelay::mouseDown (const juce::MouseEvent&)
{
    if (row->onActivated)
        row->onActivated();
    row->reportHover();
}

RoutingRow::FocusRelay::FocusRelay (RoutingRow& r) : row (&r)
{
    // The desktop reports focus changes across all components, so globalFocusChanged() has to pick
    // out those of this row.
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

RoutingRow::FocusRelay::~FocusRelay()
{
    // The desktop keeps a plain pointer to this listener, which must not outlive it.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void RoutingRow::FocusRelay::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || row->onActivated == nullptr)
        return;
    // The parent test is needed because focus may land on an inner part, such as the combo box
    // within the dropdown.
    auto inside = [focused] (juce::Component& c) { return focused == &c || c.isParentOf (focused); };
    // Focus on the depth bar, the segments or the clear button does not activate the row.
    if (inside (*row->sourceChip) || inside (*row->destinationDropdown))
        row->onActivated();
}

// Layers go from back to front: surface, state tint, route marks, selection outline, hairline
// border and slot number. It works from the fields set by refresh() and reads no parameters
// itself.
void RoutingRow::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const auto inner = b.reduced (1.0f);

    SurfaceState state;
    state.variant = SurfaceVariant::row;
    state.hovered = hovered;
    state.selected = selected;
    state.on = complete;
    state.enabled = true;
    state.warning = routeState == routeIncomplete;
    state.keptWith = this;
    paintControlSurface (g, b, state);

    if (routeState == routeEmpty)
    {
        g.setColour (token (Token::bgGround).withMultipliedAlpha (0.28f));
        g.fillRoundedRectangle (inner, 2.0f);
    }
    else if (routeState == routeIncomplete)
    {
        g.setColour (token (Token::semanticWarn).withMultipliedAlpha (hovered ? 0.10f : 0.06f));
        g.fillRoundedRectangle (inner, 2.0f);
    }

    // The same layout as in resized(), so the connecting line meets the columns in which the
    // controls sit.
    const auto columns = layoutRouteColumns (getLocalBounds());
    if (routeState != routeEmpty)
    {
        const auto accentColour = accent();
        const auto warn = token (Token::semanticWarn);
        g.setColour (complete ? accentColour.withMultipliedAlpha (hovered ? 0.95f : 0.72f) : warn.withMultipliedAlpha (hovered ? 0.58f : 0.38f));
        g.fillRoundedRectangle ({ b.getX(), b.getY() + 1.0f, juce::jmin (3.0f, b.getWidth()), b.getHeight() - 2.0f }, 2.0f);

        const float alpha = complete ? (selected ? 0.42f : 0.26f) : (selected ? 0.18f : 0.10f);
        g.setColour (accentColour.withMultipliedAlpha (alpha));
        // Bridges the 8 px gap between source and destination: in a row that starts at 0 and is
        // wide enough, from x = 176 to 184.
        g.drawLine ((float) columns.source.getRight(), (float) columns.source.getCentreY(), (float) columns.destination.getX(),
                    (float) columns.destination.getCentreY(), 1.0f);
    }

    if (selected)
    {
        g.setColour (token (Token::accentSelection).withMultipliedAlpha (complete ? 0.86f : routeState == routeIncomplete ? 0.66f : 0.48f));
        g.drawRoundedRectangle (inner, 2.0f, 2.0f);
    }

    g.setColour (token (Token::borderHair).withMultipliedAlpha (complete ? 1.0f : routeState == routeIncomplete ? 0.62f : 0.34f));
    g.drawRoundedRectangle (b.reduced (0.5f), 2.0f, 1.0f);

    const auto ink = complete ? Token::textSecondary : routeState == routeIncomplete ? Token::textTertiary : Token::textDisabled;
    // Two digits keep the numbers aligned from row to row: slot 3 reads "03".
    type::drawText (g, type::style::bodySmall, juce::String::formatted ("%02d", slot), columns.slot, token (ink), juce::Justification::centredLeft);
}

void RoutingRow::resized()
{
    const auto c = layoutRouteColumns (getLocalBounds());
    placeCentred (sourceChip.get(), c.source, 104, 48);
    placeCentred (destinationDropdown.get(), c.destination, 160, 48);
    placeCentred (modeControl.get(), c.mode, 160, 48);
    placeCentred (curveControl.get(), c.curve, 96, 48);
    placeCentred (&clearButton, c.clear, 48, 48);

    // An empty depth column leaves the bar's bounds and readout setting as they were.
    if (! c.depth.isEmpty())
    {
        const int w = c.depth.getWidth();
        depthBar.setBounds (c.depth.withSizeKeepingCentre (w, juce::jmin (44, c.depth.getHeight())));
        // The readout needs a 160 px column, which a row reaches at 864 px, and takes 56 px from
        // the bar. A 200 px column gives a 144 px bar with readout, 120 px a 120 px bar without,
        // and 80 px still asks for 104.
        const bool readout = w >= 160;
        depthBar.setShowValueReadout (readout);
        depthBar.setBarWidth (readout ? w - 56 : juce::jmax (w, 104));
    }
}
} // namespace quarlow::ui::widgets
