/*
 * Builds the plugin's window and ties its parts together. The header, footer, workspace, side
 * panels and tutorial layer are children of content, which keeps the fixed design size and is
 * scaled and moved as a whole by one transform. Window size and displayScale follow each other: a
 * chosen scale sets the size, and resized derives the scale back from the size. A timer at 20 Hz
 * refreshes the meters and indicators, and the destructor undoes the registrations before the
 * members go.
 */
#include "Editor.h"

#include "DisplayRefreshRate.h"
#include "EditorLayout.h"
#include "LayoutGrid.h"
#include "matrix/ModulationIndicators.h"
#include "matrix/RoutingMode.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/WellTexture.h"
#include "tessik/widgets/Toast.h"
#include "ui/themes/ThemeTokens.h"
#include "views/WorkspaceHost.h"
#include "WorkflowActions.h"

namespace quarlow::ui
{
using namespace layout;

// Tooltips above every part of the editor, without ever taking the focus.
class Editor::TooltipLayer : public juce::TooltipWindow
{
public:
    explicit TooltipLayer (juce::Component& editor) : juce::TooltipWindow (&editor, 500) {}

    // Other children may have come to the front since the last tip, so the window is raised each
    // time it shows.
    void visibilityChanged() override
    {
        if (isVisible())
            toFront (false);
    }
};

Editor::Editor (QuarlowAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      header (makeHeader (p)),
      footer (makeFooter (p)),
      settingsPanel (makeSettingsPanel()),
      helpPanel (makeHelpPanel (learningCatalogue))
{
    // Comes before the workspace and browser are built, so anything in their construction that
    // asks for the current registry gets this editor's.
    matrix::ControlRegistry::setCurrent (&controlRegistry);
    fillMissingDesktopRefreshRates();
    setLookAndFeel (&lookAndFeel);

    // JUCE wants both set before the context attaches, which happens later in startOpenGLInTurn.
    openGLContext.setComponentPaintingEnabled (true);
    openGLContext.setRenderer (&rasteriserFallback);

    addAndMakeVisible (content);
    content.addAndMakeVisible (*header);
    content.addAndMakeVisible (*footer);

    workspace = std::make_unique<views::WorkspaceHost> (p);
    browser = makeBrowser (p, presetCatalogue);
    wireBrowser();
    coach = makeCoach();
    wireTutorial();

    // The order of adding is the stacking order: the side panels lie over the workspace, and the
    // coach over them all. Those added with addChildComponent stay hidden until something shows
    // them.
    content.addAndMakeVisible (*workspace);
    content.addChildComponent (*browser);
    content.addChildComponent (*settingsPanel);
    content.addChildComponent (*helpPanel);
    content.addChildComponent (*coach);

    // Opened before the steps below because the appearance controller is given this pointer, and
    // setTooltipsEnabled and resized store through it.
    settings = openSettingsFile ("Quarlow", "settings");
    displayScale = display::clampScale (static_cast<float> (settings->getDoubleValue ("displayScale", 1.0)));
    showTooltips = settings->getBoolValue ("showTooltips", true);
    appearance = std::make_unique<AppearanceController> (*this, content);
    appearance->setSettings (settings.get());
    appearance->readSettings();
    connectSettingsPanel();
    applyTheme();
    juce::Desktop::getInstance().addDarkModeSettingListener (this);

    setTooltipsEnabled (showTooltips);
    debugGridVisible = envFlag ("QUARLOW_DEBUG_GRID");

    setConstrainer (&constrainer);
    setResizable (true, true);
    const auto size = display::sizeForScale (displayScale);
    setSize (size.x, size.y);
    applyContentTransform();

    controlRegistry.onReveal = [this] (int) {
        closeSidePanel();
        showPage (pageMatrix);
    };
    controlRegistry.onDestinationHover = [this] (int) {
        if (activePage != pageMatrix)
            repaint();
    };

    // A page chosen is a page to look at: the overlay over the workspace goes first.
    footer->onPageSelected = [this] (int page) {
        closeSidePanel();
        showPage (toMainPage (page));
    };
    footer->onHelp = [this] { showOverlay (overlayHelp); };
    setUpPresetActions();

    // The page stored in the settings wins; the processor's activeView counts only when none is
    // stored.
    showPage (toMainPage (settings->getIntValue ("activePage", processor.activeView)));
    showOverlay (overlayNone);
    startTimerHz (20);
}

// The context attaches when the queue runs the callback; until then openGLAttached stays false and
// the editor paints without OpenGL.
void Editor::startOpenGLInTurn()
{
    opengl_start_queue::request (this, [this]
                                 {
                                     openGLContext.attachTo (*this);
                                     openGLAttached = openGLStarted = true;
                                 });
}

// Returns to JUCE's ordinary painting. Does nothing while the context is not attached, and leaves
// openGLStarted true, so that flag still tells that OpenGL was started once.
void Editor::paintWithoutOpenGL()
{
    if (! openGLAttached)
        return;
    openGLContext.detach();
    openGLAttached = false;
    repaint();
}

Editor::~Editor()
{
    // The desktop keeps a plain pointer to its listener, so it must be removed before the editor
    // is gone.
    juce::Desktop::getInstance().removeDarkModeSettingListener (this);
    stopTimer();
    if (openGLAttached)
        openGLContext.detach();
    opengl_start_queue::finished (this);
    // JUCE wants no component still using a look and feel when that object is destroyed.
    setLookAndFeel (nullptr);
    // Only this editor's own registry is withdrawn: another open editor keeps its controls
    // registered and becomes current.
    controlRegistry.onReveal = nullptr;
    controlRegistry.onDestinationHover = nullptr;
    controlRegistry.onRouteMadeByHand = nullptr;
    // With the callbacks cleared first, nothing that leaving routing mode sets off in the registry
    // can call into the editor during its destruction.
    exitRoutingMode();
    matrix::ControlRegistry::withdraw (controlRegistry);
}

juce::Component* Editor::getOverlayComponent (OverlayKind kind) const
{
    switch (kind)
    {
        case overlayBrowser: return browser.get();
        case overlaySettings: return settingsPanel.get();
        case overlayHelp: return helpPanel.get();
        case overlayNone: break;
    }
    return nullptr;
}

void Editor::applyTheme()
{
    appearance->applyTheme();
}

void Editor::darkModeSettingChanged()
{
    appearance->darkModeSettingChanged();
}

void Editor::applyThemeJson (const juce::String& jsonText, const juce::String& displayName)
{
    appearance->applyThemeJson (jsonText, displayName);
}

void Editor::importThemeFile (const juce::File& file)
{
    appearance->importThemeFile (file);
}

void Editor::chooseThemeJson()
{
    appearance->chooseThemeJson (&WorkflowActions::ensureThemesFolder);
}

void Editor::connectSettingsPanel()
{
    auto& panel = *settingsPanel;
    appearance->connectThemeCallbacks (panel, &WorkflowActions::ensureThemesFolder);
    panel.showScale (displayScale);
    panel.onScaleChosen = [this] (float scale) { setDisplayScale (scale); };
    panel.onTooltipsChosen = [this] (bool on) { setTooltipsEnabled (on); };
    panel.onClose = [this] { closeSidePanel(); };
    panel.onOpenPresetFolder = [this]
    {
        if (workflow != nullptr)
            workflow->revealUserPresetFolder();
    };
    panel.onResetDialogWarnings = [this]
    {
        storeValue ("suppressUnsavedChangesWarning", false);
        tessik::widgets::Toast::show (*this, "Dialog warnings reset", tessik::widgets::Toast::Tone::neutral, 1600);
    };
}

void Editor::setDisplayScale (float scale)
{
    // Set before setSize, so that resized compares with the new scale. Where the sides round,
    // resized still replaces it: 0.9 gives 1231 x 814, whose mean scale is about 0.90015. At 1.25
    // the sides are exact, 1710 x 1130, and it stays.
    displayScale = display::clampScale (scale);
    storeDisplayScale();
    const auto size = display::sizeForScale (displayScale);
    setSize (size.x, size.y);
    // setSize does not call resized when the size stays the same, so the transform is set here as
    // well.
    applyContentTransform();
}

void Editor::storeDisplayScale()
{
    storeValue ("displayScale", displayScale);
    settingsPanel->showScale (displayScale);
}

void Editor::storeValue (const juce::String& key, const juce::var& value)
{
    if (settings == nullptr)
        return;
    settings->setValue (key, value);
    settings->saveIfNeeded();
    reportSettingsWriteFailure();
}

void Editor::reportSettingsWriteFailure()
{
    // Once for each failure of the file, whichever part of the program saved: the choices made
    // now stay in effect, but the next start will not have them. Only by an editor on screen: a
    // toast is placed by the editor's size, and one shown while the constructor's first saves
    // run, or in a hidden editor (another instance's, a closed window's), would be told and never
    // seen. The failure stays untold until a shown editor's save or timer tells it.
    if (settings == nullptr || getLocalBounds().isEmpty() || ! isShowing())
        return;
    if (const auto failure = settings->takeUnreportedWriteFailure())
        tessik::widgets::Toast::show (*this, settingsWriteFailureNotice (*failure), tessik::widgets::Toast::Tone::warning, 4000);
}

void Editor::applyContentTransform()
{
    // The children see the design size at every scale, so their layout needs no scale factor.
    content.setBounds (0, 0, baseWidth, baseHeight);
    content.setTransform (contentTransform());
}

juce::AffineTransform Editor::contentTransform() const
{
    const auto origin = display::originInWindow (getWidth(), getHeight(), displayScale);
    // Scaled first and moved second, so the origin counts in window pixels: a 1600 x 904 window at
    // scale 1 puts the design at 116, 0.
    return juce::AffineTransform::scale (displayScale).translated (origin.toFloat());
}

void Editor::resized()
{
    const float s = display::scaleShowingAllOf (getWidth(), getHeight());
    // Without this test each resize would store the scale again, even an unchanged one.
    if (! juce::approximatelyEqual (s, displayScale))
    {
        displayScale = s;
        storeDisplayScale();
    }
    applyContentTransform();

    // The lit surfaces take their light from the top centre of the window.
    auto& light = tessik::theme::wellLight;
    light.enabled = true;
    // In a 1368 x 904 window this puts the light at about 684, 36.
    light.position = { 0.5f * static_cast<float> (getWidth()), 0.04f * static_cast<float> (getHeight()) };
    light.range = static_cast<float> (getHeight());
    light.intensity = 1.0f;

    layoutContent();
}

void Editor::layoutContent()
{
    // The bounds here are in design units; content's transform does the scaling.
    header->setBounds (headerBounds);
    footer->setBounds (footerBounds);
    if (workspace != nullptr)
        workspace->setBounds (workspaceBounds);
    if (browser != nullptr)
        browser->setBounds (workspaceBounds);
    settingsPanel->setBounds (settingsPanelBounds);
    helpPanel->setBounds (helpPanelBounds);
    if (coach != nullptr)
        coach->setBounds (content.getLocalBounds());
    refreshTutorialCoachBounds();
}

void Editor::setTooltipsEnabled (bool shouldShow)
{
    // Set first because updateTooltipLayer reads it. The old layer is dropped, so one that is
    // still wanted is built anew.
    showTooltips = shouldShow;
    tooltipLayer.reset();
    updateTooltipLayer();
    storeValue ("showTooltips", showTooltips);
    settingsPanel->showTooltips (showTooltips);
}

void Editor::updateTooltipLayer()
{
    // The framework's tooltip window polls the pointer for as long as it exists (and has the
    // desktop poll it too), wherever the pointer is: it exists only while the pointer is here.
    const bool wanted = showTooltips && pointerPresence.isInside();
    if (! wanted)
    {
        tooltipLayer.reset();
        return;
    }
    if (tooltipLayer == nullptr)
    {
        tooltipLayer = std::make_unique<TooltipLayer> (*this);
        tooltipLayer->toFront (false);
    }
}

void Editor::bringTooltipsToFront()
{
    if (tooltipLayer != nullptr)
        tooltipLayer->toFront (false);
}

void Editor::exitRoutingMode()
{
    matrix::exitRoutingMode (controlRegistry);
}

void Editor::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details)
{
    juce::DragAndDropContainer::dragOperationEnded (details);
    // JUCE reports the end of a drag whether or not it was dropped on a target, so highlights go
    // in both cases.
    matrix::clearDropHighlights (controlRegistry);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (token (Token::bgGround));
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    if (! debugGridVisible)
        return;
    juce::Graphics::ScopedSaveState state (g);
    // The editor draws in window coordinates, so the grid needs the same transform as content to
    // line up with it.
    g.addTransform (contentTransform());
    paintLayoutGrid (g);
}

void Editor::timerCallback()
{
    header->refreshBpm();
    header->setOutputLevel (processor.engine.getOutputLevelDb());
    // Made at the first tick and kept for the later ones.
    if (routeParameters == nullptr)
        routeParameters = std::make_unique<matrix::RouteParameters> (processor.apvts);
    matrix::refreshModulationIndicators (processor, *routeParameters, controlRegistry);
    checkTutorialCompletion();
    footer->setSampleRate (processor.getSampleRate());
    footer->setCpuLoad (processor.cpuLoadPercent.load());
    refreshPresetDisplayIfChanged();
    reportSettingsWriteFailure();
}
} // namespace quarlow::ui
