#pragma once

#include "DisplayScale.h"
#include "EditorParts.h"
#include "FirstShowingWatcher.h"
#include "hosting/EmbeddedKeyboardFocus.h"
#include "LearningCatalogue.h"
#include "LookAndFeel.h"
#include "MainPage.h"
#include "matrix/ControlRegistry.h"
#include "matrix/ModulationIndicators.h"
#include "OpenGLStartQueue.h"
#include "PointerPresence.h"
#include "PresetActions.h"
#include "PresetDialogs.h"
#include "processor/presets/PresetCatalogue.h"
#include "ProcessorFrameTick.h"
#include "QueuedWindowEvents.h"
#include "SnapScaleConstrainer.h"
#include "SoftwareRasteriserFallback.h"
#include "tessik/widgets/FrameTimer.h"
#include "tessik/widgets/WindowFrameSource.h"
#include "ui/settings/SettingsFile.h"
#include "ui/themes/AppearanceController.h"
#include "WidgetServices.h"
#include "WorkflowActions.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
namespace views
{
class WorkspaceHost;
}

// The editor window of every deliverable. It lays out one design of 1368 by 904 pixels on an
// inner component and scales that component, so every part works in base coordinates whatever
// the window size; the window itself only takes exact scales of the design (0.75 to 1.5). Scale,
// tooltips and the page shown are kept in the shared settings file.
class Editor : public juce::AudioProcessorEditor,
               public juce::DragAndDropContainer,
               public matrix::ControlRegistry::Owner,
               private juce::DarkModeSettingListener,
               private tessik::widgets::FrameTimer
{
public:
    static constexpr int baseWidth = display::baseWidth;
    static constexpr int baseHeight = display::baseHeight;
    using CoachOverlay = quarlow::ui::CoachOverlay;

    enum OverlayKind : int
    {
        overlayNone = 0,
        overlayBrowser = 1,
        overlaySettings = 2,
        overlayHelp = 3
    };

    explicit Editor (QuarlowAudioProcessor& processor);
    ~Editor() override;

    // Scale of the design, clamped to 0.75..1.5; stored at once and the window resized to it.
    void setDisplayScale (float scale);
    float getDisplayScale() const noexcept { return displayScale; }

    void showPage (MainPage page);
    MainPage getActivePage() const noexcept { return activePage; }

    void showOverlay (OverlayKind kind);
    void closeSidePanel();
    OverlayKind getOverlay() const noexcept { return overlay; }

    // The stored theme with its mode, brightness and contrast, on every open editor.
    void applyTheme();
    // Follows the desktop when the appearance mode is "auto".
    void darkModeSettingChanged() override;
    void applyThemeJson (const juce::String& jsonText, const juce::String& displayName);
    void importThemeFile (const juce::File& file);
    void chooseThemeJson();
    const AppearanceState& getAppearance() const noexcept { return appearance->getState(); }
    widgets::SettingsPanel& getSettingsPanel() noexcept { return *settingsPanel; }

    void setTooltipsEnabled (bool shouldShow);
    bool hasTooltipWindow() const noexcept { return tooltipLayer != nullptr; }
    bool areTooltipsEnabled() const noexcept { return showTooltips; }

    bool isDebugGridVisible() const noexcept { return debugGridVisible; }

    // Leaves modulation routing mode (the routing source of this editor's registry).
    void exitRoutingMode();

    matrix::ControlRegistry& getControlRegistry() noexcept override { return controlRegistry; }

    // Preset operations and menus (EditorPresets.cpp), forwarded to the preset actions.
    void requestPresetReplacement (std::function<void()> proceed);
    void loadPresetByIndex (int position);
    void loadInitPreset();
    void confirmLoadInitPreset();
    void loadPresetFromFile();
    void saveCurrentPreset (bool saveAs);
    void onBrowserPresetLoaded (const juce::String& key);
    void refreshPresetDisplay();
    // The tick's part for the header: refreshes it when the host replaced the sound or its name.
    void refreshPresetDisplayIfChanged();
    void showGlobalMenu();
    void showCompareMenu (juce::Component& anchor);
    void showPresetActionsMenu (juce::Component& anchor);
    PresetActions& getPresetActions() noexcept { return *presetActions; }
    WorkflowActions& getWorkflow() noexcept { return *workflow; }
    HeaderPart& getHeader() noexcept { return *header; }
    FooterPart& getFooter() noexcept { return *footer; }

    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;
    views::WorkspaceHost* getWorkspace() const noexcept { return workspace.get(); }
    juce::Component& getContent() noexcept { return content; }
    juce::Component* getOverlayComponent (OverlayKind kind) const;

    // The guided tutorial (EditorTutorial.cpp): only the catalogue's runnable one starts; it ends
    // when the route exists, however it was made.
    void startGuidedTutorial (const juce::String& tutorialId);
    void refreshTutorialCoachBounds();
    // What the first step's delay calls: moves the coach on unless another run has started since.
    void showSecondTutorialStep (int run);
    int getTutorialRun() const noexcept { return tutorialRun; }
    void dismissCoach (bool restoreFocus);
    // The timer's completion check: the route exists, however it was made.
    void checkTutorialCompletion();
    const juce::String& getActiveTutorialId() const noexcept { return activeTutorialId; }
    int getTutorialStep() const noexcept { return tutorialStep; }
    CoachOverlay& getCoach() noexcept { return *coach; }
    HelpPanelPart& getHelpPanel() noexcept { return *helpPanel; }
    const learning::Catalogue& getLearningCatalogue() const noexcept { return learningCatalogue; }

    void paint (juce::Graphics& g) override;
    // False once the editor found its OpenGL context to be a CPU rasteriser and let it go.
    bool isPaintingThroughOpenGL() const noexcept { return openGLAttached; }
    // Whether the editor's OpenGL context has had its turn to come up (it may have let it go since).
    bool hasStartedOpenGL() const noexcept { return openGLStarted; }
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Tab and Shift+Tab pass over the workspace's controls that a side overlay covers.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void paintWithoutOpenGL();
    void startOpenGLInTurn();

    class TooltipLayer;

    void timerCallback() override;
    void setUpPresetActions();
    bool undoOrRedo (bool redo);
    void applyContentTransform();
    juce::AffineTransform contentTransform() const;
    void layoutContent();
    void storeDisplayScale();
    void storeValue (const juce::String& key, const juce::var& value);
    void reportSettingsWriteFailure();
    void connectSettingsPanel();
    class UncoveredFocusTraverser;
    // True for a workspace control that the shown overlay hides, wholly or in part.
    bool isCoveredByOverlay (const juce::Component& component) const;
    void returnFocusAfterOverlay (bool overlayWasShown);
    void finishOverlayChange();
    void bringTooltipsToFront();
    void updateTooltipLayer();
    bool handleEscape();
    bool handleCommandKey (const juce::KeyPress& key);

    void wireBrowser();
    void wireTutorial();
    void assignTutorialRoute();

    // Before any part is built (parts measure text as they are made): the widget library draws
    // with the editor's control painter and fonts from then on.
    const bool widgetServicesInstalled = (installWidgetServices(), true);
    QuarlowAudioProcessor& processor;
    matrix::ControlRegistry controlRegistry;
    std::unique_ptr<matrix::RouteParameters> routeParameters; // found at the first timer tick
    presets::Catalogue presetCatalogue;
    learning::Catalogue learningCatalogue;
    LookAndFeel lookAndFeel;
    std::unique_ptr<TooltipLayer> tooltipLayer;
    PointerPresence pointerPresence { *this, [this] (bool) { updateTooltipLayer(); } };
    juce::Component content;
    std::unique_ptr<HeaderPart> header;
    std::unique_ptr<FooterPart> footer;
    std::unique_ptr<SettingsPanelPart> settingsPanel;
    std::unique_ptr<HelpPanelPart> helpPanel;
    std::unique_ptr<views::WorkspaceHost> workspace;
    std::unique_ptr<BrowserPart> browser;
    std::unique_ptr<CoachPart> coach;
    MainPage activePage = pageSound;
    OverlayKind overlay = overlayNone;
    juce::Component::SafePointer<juce::Component> focusBeforeOverlay;
    juce::Component::SafePointer<juce::Component> focusBeforeTutorial;
    juce::String activeTutorialId;
    int tutorialStep = 0;
    int tutorialRun = 0;
    float displayScale = 1.0f;
    bool showTooltips = true;
    bool debugGridVisible = false;
    SettingsHandle settings;
    std::unique_ptr<AppearanceController> appearance;
    SnapScaleConstrainer constrainer;
    // Declared before the context, so the context detaches from it before it goes.
    SoftwareRasteriserFallback rasteriserFallback { [this] { paintWithoutOpenGL(); }, [this] { opengl_start_queue::finished (this); } };
    juce::OpenGLContext openGLContext;
    bool openGLAttached = false;
    bool openGLStarted = false;
    // The context takes its turn once the editor is on screen, the first time it can come up: an
    // editor a host creates and never shows must not hold back the other editors' turns.
    FirstShowingWatcher openGLStart { *this, [this] { startOpenGLInTurn(); } };
    std::unique_ptr<WorkflowActions> workflow;
    std::unique_ptr<WidgetPresetDialogs> presetDialogs;
    std::unique_ptr<PresetActions> presetActions;
    bool lastPresetDirty = false;
    // The preset as last shown: a host's program change or state load renames it from outside.
    juce::String lastPresetName, lastPresetSource;
    // Every animation and poll of the editor ticks on this window's frames, the processor's own
    // tick included while the editor is open.
    tessik::widgets::WindowFrameSource frameSource { *this };
    ProcessorFrameTick processorTick { processor };
    QueuedWindowEventsTick queuedWindowEvents;
    // Inside a host's window, a click in a text field gives it the keyboard whatever the host
    // does with the system's focus.
    hosting::EmbeddedKeyboardFocus embeddedKeyboardFocus { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace quarlow::ui
