/*
 * Builds the modulation matrix page and keeps three things in step: the selected slot, the route
 * counts and the parameters behind them. A selection starts in a row or elsewhere, goes through
 * the control registry, and comes back through a callback that marks the row and points the
 * inspector at the slot. Parameter changes take another path: a listener recounts the routes,
 * rewrites the header caption and chooses between the empty state and the inspector. Both paths
 * run on callbacks set up in the constructor, and the two registry callbacks are taken back in the
 * destructor.
 */
#include "MatrixPage.h"
#include "parameters/ParameterTable.h"

#include "MatrixPageLayout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/RouteColumns.h"

namespace quarlow::ui::widgets
{
namespace
{
// "3 ACTIVE ROUTES", "1 PARTIAL ROUTE".
juce::String routePhrase (int count, const juce::String& word)
{
    // Only a count of exactly 1 drops the S, so zero reads "0 ACTIVE ROUTES".
    return juce::String (count) + " " + word.toUpperCase() + " ROUTE" + (count == 1 ? "" : "S");
}

// Lists the parameters whose changes must refresh the page: 3 + 2 x numTargets ids for each slot.
// Slots and targets are both numbered from 1. Depth, mode and curve are included because the
// inspector prints them, even when a change to them leaves the route counts as they were.
juce::StringArray matrixParameterIds()
{
    juce::StringArray ids;
    for (int n = 1; n <= matrix::numSlots; ++n)
    {
        ids.add (matrix::slotSourceId (n));
        ids.add (params::matrixMode (n).id);
        ids.add (params::matrixCurve (n).id);
        for (int m = 1; m <= matrix::numTargets; ++m)
        {
            ids.add (matrix::targetDestId (n, m));
            ids.add (matrix::targetDepthId (n, m));
        }
    }
    return ids;
}
} // namespace

// The order matters here. The frame settings come first, the rows next and the inspector after
// them, because resized() takes an existing inspector as the sign that the rows exist too. The
// registry is looked up once and kept by reference, so it has to outlive the page.
MatrixPage::MatrixPage (QuarlowAudioProcessor& p) : processor (p), registry (matrix::ControlRegistry::instance())
{
    setFillColour (token (Token::bgSurface));
    setBorderColour (token (Token::borderHair).withMultipliedAlpha (0.54f));
    getProperties().set ("quarlowHierarchyTier", "secondary");
    setBorderWidth (1.0f);
    setPadding (0);
    setTitle ("Modulation matrix page");

    header.setTitle ("Matrix");
    header.setSubtitle ("Route modulation to any highlighted destination");
    header.setCaption ("0 ACTIVE ROUTES");
    addAndMakeVisible (header);

    emptyState.setTitle ("No modulation routes");
    emptyState.setMessage ("Drag a source onto a highlighted control to create modulation.");
    emptyState.setActionText ("Show me");
    emptyState.onAction = [this] {
        if (onShowMe)
            onShowMe();
    };
    addAndMakeVisible (emptyState);

    // Slot n lives at rows[n - 1]. The array holds eight rows and resized() dereferences each of
    // them, so numSlots has to be 8: fewer would leave null rows, more would write past the end.
    for (int n = 1; n <= matrix::numSlots; ++n)
    {
        auto row = std::make_unique<RoutingRow> (processor.apvts, n);
        // The row does not select itself. It tells the registry, and the page follows in
        // applySelectedSlot(), so a click and a selection made elsewhere take the same route.
        row->onActivated = [this, n] { registry.setSelectedSlot (n); };
        row->onDestinationHover = [this] (int destination) { flashDestination (destination); };
        addAndMakeVisible (*row);
        rows[(size_t) n - 1] = std::move (row);
    }

    inspector = std::make_unique<MatrixSlotInspector> (processor.apvts, 1);
    addAndMakeVisible (*inspector);

    // The registry keeps these callbacks, so they hold a SafePointer rather than a bare this: once
    // the page is gone the pointer reads null and the callback does nothing.
    juce::Component::SafePointer<MatrixPage> safe (this);
    registry.setOnSelectedSlotChanged ([safe] (int slot) {
        if (auto* page = safe.getComponent())
            page->applySelectedSlot (slot);
    });
    registry.setOnRevealDestination ([safe] (int destination) {
        auto* page = safe.getComponent();
        if (page == nullptr)
            return false;
        // Slots count from 1, which leaves 0 free to mean that no slot was found for the
        // destination. The false result then tells the caller that nothing was revealed, and the
        // selection stays as it was.
        const int slot = matrix::findSlotForDestination (page->processor, destination);
        if (slot == 0)
            return false;
        page->registry.setSelectedSlot (slot);
        return true;
    });

    listener = tessik::widgets::AsyncParamListener::forComponent (processor.apvts, matrixParameterIds(), *this,
                                                                  [] (MatrixPage& page) { page.refreshRouteSummary(); });
    // The listener reacts to changes, so the caption and the visible panel need this first pass to
    // match the parameters as they already stand.
    refreshRouteSummary();
}

// Both callbacks are cleared so that the registry keeps nothing from a page that no longer exists.
MatrixPage::~MatrixPage()
{
    registry.setOnSelectedSlotChanged (nullptr);
    registry.setOnRevealDestination (nullptr);
}

// Runs as the registry's callback and must not call setSelectedSlot() itself, or the selection
// would feed back into the registry.
void MatrixPage::applySelectedSlot (int slot)
{
    // Clamping first means that one row always ends up selected: slot 0 selects row 1. The rows
    // and the inspector then both use the clamped number.
    selectedSlot = juce::jlimit (1, matrix::numSlots, slot);
    for (int n = 1; n <= matrix::numSlots; ++n)
        rows[(size_t) n - 1]->setSelected (n == selectedSlot);
    inspector->setSlot (selectedSlot);
}

void MatrixPage::flashDestination (int destination)
{
    // Real destinations start at 1; zero or less flashes nothing and is not passed on to the
    // registry's hover callback.
    if (destination <= 0)
        return;
    // More than one knob may carry the same destination, so the loop does not stop at the first
    // match. The dynamic_cast yields null both for a component that is gone and for one that is
    // not a Knob, and either is skipped.
    registry.pruneKnobs();
    for (const auto& entry : registry.knobs)
        if (entry.destination == destination)
            if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
                knob->flash();
    if (registry.onDestinationHover)
        registry.onDestinationHover (destination);
}

void MatrixPage::refreshRouteSummary()
{
    int active = 0, partial = 0;
    for (int n = 1; n <= matrix::numSlots; ++n)
    {
        const int state = RoutingRow::slotRouteState (processor.apvts, n);
        active += state == RoutingRow::routeComplete ? 1 : 0;
        partial += state == RoutingRow::routeIncomplete ? 1 : 0;
    }
    // The active count is written even when it is zero, the partial count only when there is one
    // to report. Three complete slots and one incomplete give "3 ACTIVE ROUTES, 1 PARTIAL ROUTE";
    // none and two give "0 ACTIVE ROUTES, 2 PARTIAL ROUTES".
    auto caption = routePhrase (active, "active");
    if (partial != 0)
        caption << ", " << routePhrase (partial, "partial");
    header.setCaption (caption);
    activeRouteCount = active;
    partialRouteCount = partial;

    // The two conditions are exact opposites because both components share one rectangle in
    // resized(). A single partial route is enough to bring up the inspector.
    emptyState.setVisible (active == 0 && partial == 0);
    inspector->setVisible (active != 0 || partial != 0);
    // The inspector reads its texts from the parameters while painting, so a changed depth shows
    // only after a repaint, even if the counts are the same.
    inspector->repaint();
}

void MatrixPage::paint (juce::Graphics& g)
{
    // No frame of its own: only the column headings over the rows.
    const auto headings = layoutRouteColumns (layoutMatrixPage (getContentBounds()).headings);
    // The headings are laid out from the same content bounds that resized() uses, so they move
    // with the rows without any stored rectangles.
    const auto ink = token (Token::textTertiary).withMultipliedAlpha (0.78f);
    const auto left = juce::Justification::centredLeft;
    type::drawText (g, type::style::captionCompact, "SLOT", headings.slot, ink, left);
    type::drawText (g, type::style::captionCompact, "SOURCE", headings.source, ink, left);
    type::drawText (g, type::style::captionCompact, "DESTINATION", headings.destination, ink, left);
    type::drawText (g, type::style::captionCompact, "DEPTH", headings.depth, ink, left);
    type::drawText (g, type::style::captionCompact, "MODE", headings.mode, ink, juce::Justification::centred);
    type::drawText (g, type::style::captionCompact, "CURVE", headings.curve, ink, juce::Justification::centred);
}

void MatrixPage::resized()
{
    if (inspector == nullptr) // the frame's own settings lay out before the rows exist
        return;
    const auto layout = layoutMatrixPage (getContentBounds());
    header.setBounds (layout.header);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (layout.rows[i]);
    emptyState.setBounds (layout.inspector);
    inspector->setBounds (layout.inspector);
}
} // namespace quarlow::ui::widgets
