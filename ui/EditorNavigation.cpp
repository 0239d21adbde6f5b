#include "Editor.h"

#include "EditorLayout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "views/WorkspaceHost.h"

// Pages and side overlays: what is shown, what is stored, and where the keyboard focus goes.
namespace quarlow::ui
{
using namespace layout;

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
    // Opening the browser rescans the user's folder and starts at the first result.
    if (kind == overlayBrowser && overlay != overlayBrowser && browser != nullptr)
        browser->refreshPresets();

    overlay = kind;
    helpPanel->setActivePage (activePage);
    for (auto candidate : { overlayBrowser, overlaySettings, overlayHelp })
        if (auto* component = getOverlayComponent (candidate))
            component->setVisible (candidate == kind);

    if (auto* shown = getOverlayComponent (kind))
    {
        shown->toFront (false);
        if (shown->isShowing())
            shown->grabKeyboardFocus();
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
