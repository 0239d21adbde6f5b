#include "Editor.h"

#include "EditorLayout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/FocusOnWindowReturn.h"
#include "views/WorkspaceHost.h"

#include <algorithm>

// Pages and side overlays: what is shown, what is stored, and where the keyboard focus goes.
namespace quarlow::ui
{
using namespace layout;

// The framework's keyboard order over the whole window, less what the shown overlay covers: a
// control hidden under the settings or help panel (or every one under the browser) would take
// the focus unseen, and the arrow keys would then change the sound behind the panel.
class Editor::UncoveredFocusTraverser : public juce::ComponentTraverser
{
public:
    explicit UncoveredFocusTraverser (const Editor& e) : editor (e) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        const auto all = getAllComponents (parent);
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override
    {
        auto* next = plain.getNextComponent (current);
        while (next != nullptr && editor.isCoveredByOverlay (*next))
            next = plain.getNextComponent (next);
        return next;
    }

    juce::Component* getPreviousComponent (juce::Component* current) override
    {
        auto* previous = plain.getPreviousComponent (current);
        while (previous != nullptr && editor.isCoveredByOverlay (*previous))
            previous = plain.getPreviousComponent (previous);
        return previous;
    }

    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        auto all = plain.getAllComponents (parent);
        all.erase (std::remove_if (all.begin(), all.end(), [this] (juce::Component* c) { return editor.isCoveredByOverlay (*c); }),
                   all.end());
        return all;
    }

private:
    const Editor& editor;
    juce::KeyboardFocusTraverser plain;
};

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return std::make_unique<UncoveredFocusTraverser> (*this);
}

bool Editor::isCoveredByOverlay (const juce::Component& component) const
{
    const auto* shown = getOverlayComponent (overlay);
    if (shown == nullptr || ! shown->isVisible() || workspace == nullptr || ! workspace->isParentOf (&component))
        return false;
    return content.getLocalArea (&component, component.getLocalBounds()).intersects (shown->getBounds());
}

void Editor::showPage (MainPage page)
{
    page = toMainPage (page);
    if (activeTutorialId.isNotEmpty() && page != pageSound)
        dismissCoach (false);

    activePage = page;
    // A routing drag on the page left behind ends here.
    controlRegistry.closeRoutingGesture();
    if (workspace != nullptr)
        workspace->showPage (page);
    footer->setActivePage (page);
    footer->setHelpPage (page);
    helpPanel->setActivePage (page);

    processor.activeView = page;
    storeValue ("activePage", static_cast<int> (page));

    refreshTutorialCoachBounds();
    bringTooltipsToFront();
    repaint();
}

void Editor::showOverlay (OverlayKind kind)
{
    const bool overlayWasShown = overlay != overlayNone;
    if (kind != overlayNone && ! overlayWasShown)
        focusBeforeOverlay = getCurrentlyFocusedComponent();
    // Opening the browser rescans the user's folder and starts at the loaded preset, or the first
    // result; the header beside it scans again when the folder changed since its own last scan,
    // so that both count the same files.
    if (kind == overlayBrowser && overlay != overlayBrowser && browser != nullptr)
    {
        browser->refreshPresets();
        refreshPresetDisplay();
    }

    overlay = kind;
    helpPanel->setActivePage (activePage);
    for (auto candidate : { overlayBrowser, overlaySettings, overlayHelp })
        if (auto* component = getOverlayComponent (candidate))
            component->setVisible (candidate == kind);

    if (auto* shown = getOverlayComponent (kind))
    {
        shown->toFront (false);
        if (shown->isShowing())
            tessik::widgets::grabFocusOnWindowReturn (kind == overlayBrowser ? browser->getOpeningFocus() : *shown);
    }
    else
    {
        returnFocusAfterOverlay (overlayWasShown);
    }
    finishOverlayChange();
}

void Editor::closeSidePanel()
{
    const bool overlayWasShown = overlay != overlayNone;
    overlay = overlayNone;
    for (auto candidate : { overlayBrowser, overlaySettings, overlayHelp })
        if (auto* component = getOverlayComponent (candidate))
            component->setVisible (false);
    helpPanel->setActivePage (activePage);
    returnFocusAfterOverlay (overlayWasShown);
    finishOverlayChange();
}

void Editor::returnFocusAfterOverlay (bool overlayWasShown)
{
    if (overlayWasShown && focusBeforeOverlay != nullptr && focusBeforeOverlay->isShowing())
        focusBeforeOverlay->grabKeyboardFocus();
    else if (workspace != nullptr)
        workspace->focusCurrentPage();

    if (overlayWasShown)
        focusBeforeOverlay = nullptr;
}

void Editor::finishOverlayChange()
{
    settingsPanel->setBounds (settingsPanelBounds);
    helpPanel->setBounds (helpPanelBounds);
    bringTooltipsToFront();
    repaint();
}

} // namespace quarlow::ui
