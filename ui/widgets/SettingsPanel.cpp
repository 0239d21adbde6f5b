/*
 * Builds the settings controls, places them and turns clicks, value changes and file drops into
 * callbacks. Body creates and arranges the scrolling controls, while the panel draws the frame
 * around them and wires their handlers. A choice goes out through a callback, and the resulting
 * state comes back through the show methods, which set the controls without notification so that
 * the round trip ends there. The constructor registers the panel for desktop-wide focus changes,
 * used to scroll a focused control into view, and the destructor unregisters it.
 */
#include "SettingsPanel.h"
#include "AppearanceValueText.h"
#include "SettingsLabel.h"
#include "SettingsPanelLayout.h"
#include "tessik/theme/SurfacePainters.h"
#include "ui/EditFieldFrame.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::widgets
{
namespace
{
// Same order as Body::modeTabs, since a tab's index picks its string. onAppearanceModeChosen sends
// these strings and showAppearanceMode compares with them, so a change here affects both
// directions.
constexpr const char* modeValues[3] = { "auto", "light", "dark" };

// The title is what accessibility clients read, apart from the caption drawn on the control. Empty
// help is not written, so a help text set earlier stays.
void describe (juce::Component& c, const juce::String& title, const juce::String& help = {})
{
    c.setTitle (title);
    if (help.isNotEmpty())
        c.setHelpText (help);
}

void describeButton (juce::Button& b, const juce::String& title, const juce::String& tooltip, const juce::String& help = {})
{
    describe (b, title, help);
    b.setTooltip (tooltip);
}

// Judges by the extension alone, in any letter case: "Dark.JSON" passes and "dark.json.txt" does
// not. The file is neither opened nor looked up, and the unchecked factory also takes a string
// that is not an absolute path.
bool isThemeFile (const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath (path).getFileExtension().equalsIgnoreCase (".json");
}

// One match is enough, so a picture dragged together with a .json file counts as a theme drag. An
// empty list gives false.
bool anyThemeFile (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isThemeFile (f))
            return true;
    return false;
}
} // namespace

// Sets the texts, ranges and icons; the handlers are left to SettingsPanel::wireCallbacks.
SettingsPanel::Body::Body (tessik::svg_icon::IconPainter folderIcon)
{
    const auto labelFont = type::font (type::style::bodySmall);
    const auto secondary = token (Token::textSecondary);
    const auto tertiary = token (Token::textTertiary);

    const char* sectionTitles[] = { "DISPLAY", "APPEARANCE", "PRESETS", "ABOUT" };
    for (size_t i = 0; i < headers.size(); ++i)
        headers[i].setTitle (sectionTitles[i]);

    styleSettingsLabel (scaleLabel, "Scale", labelFont, secondary);
    styleSettingsLabel (tooltipsLabel, "Tooltips", labelFont, secondary);
    styleSettingsLabel (modeLabel, "Mode", labelFont, secondary);
    styleSettingsLabel (themeLabel, "Theme", labelFont, secondary);
    styleSettingsLabel (adjustLabel, "Adjust", labelFont, secondary);
    styleSettingsLabel (presetsLabel, "User presets", labelFont, secondary);
    styleSettingsLabel (dialogsLabel, "Dialogs", labelFont, secondary);
    styleSettingsLabel (versionLabel, juce::String ("Quarlow ") + JucePlugin_VersionString, labelFont, tertiary);
    styleSettingsLabel (frameworkLabel, juce::SystemStats::getJUCEVersion(), labelFont, tertiary);

    for (size_t i = 0; i < scaleTabs.size(); ++i)
    {
        // Rounds the factor to a whole percentage, so 1.25 becomes "125% editor scale".
        const auto text = juce::String (juce::roundToInt (scales[i] * 100.0f)) + "% editor scale";
        // The three tab rows share one parent, and JUCE groups radio buttons by parent and id, so
        // each row needs its own id. With a common id, turning on a scale tab would turn off the
        // chosen mode tab.
        scaleTabs[i].setRadioGroupId (7331);
        describeButton (scaleTabs[i], text, text);
    }
    for (size_t i = 0; i < tooltipTabs.size(); ++i)
    {
        const juce::String text = i == 0 ? "Show tooltips" : "Hide tooltips";
        tooltipTabs[i].setRadioGroupId (7332);
        describeButton (tooltipTabs[i], text, text);
    }
    for (size_t i = 0; i < modeTabs.size(); ++i)
    {
        const auto text = juce::String (modeValues[i]) + " appearance mode";
        modeTabs[i].setRadioGroupId (7333);
        describeButton (modeTabs[i], text, text);
    }

    themeBox.setTitle ("Theme");
    themeBox.setTextWhenNothingSelected ("Theme");
    themeBox.setTooltip ("Editor colour theme");
    // Its arrow tells it from the labels around it.
    themeBox.setShowsArrow (true);
    // Item ids are the table index plus 1, because 0 stands for no selection. The onChange handler
    // and showThemeName rely on the same offset.
    for (int i = 0; i < numBuiltInThemes; ++i)
        themeBox.addItem (builtInThemes[(size_t) i].displayName, i + 1);

    // Three buttons use this painter, so it must not be moved into the first one.
    importButton.setIcon (folderIcon, 16);
    describeButton (importButton, "Import theme JSON", "Import a theme JSON file", "Choose a JSON file to import as a custom theme.");
    themesFolderButton.setIcon (folderIcon, 16);
    describeButton (themesFolderButton, "Open themes folder", "Open themes folder", "Open the folder used for custom theme files.");

    brightness.setRange (-0.1, 0.1);
    brightness.setValue (0.0, juce::dontSendNotification);
    brightness.setDoubleClickReturnValue (true, 0.0);
    brightness.setValueFormatter (brightnessText);
    brightness.setTitle ("Brightness");
    brightness.setTooltip ("Shifts surface lightness (perceptual OKLab L). Double-click to reset.");
    // A factor, unlike the brightness offset, so its neutral value is 1.0 and not 0.0. The
    // double-click value has to agree with it.
    contrast.setRange (0.8, 1.2);
    contrast.setValue (1.0, juce::dontSendNotification);
    contrast.setDoubleClickReturnValue (true, 1.0);
    contrast.setValueFormatter (contrastText);
    contrast.setTitle ("Contrast");
    contrast.setTooltip ("Scales text-vs-surface contrast (perceptual OKLab L). Double-click to reset.");
    // Their pointer promises a sideways drag: the chip's width covers the whole range.
    for (auto* slider : { &brightness, &contrast })
        slider->setDragsAcrossWidth (true);

    describeButton (resetButton, "Reset brightness and contrast", "Reset brightness and contrast to defaults",
                    "Reset brightness and contrast to their theme defaults.");
    presetFolderButton.setIcon (folderIcon, 16);
    describeButton (presetFolderButton, "Open user preset folder", "Open user preset folder", "Open the folder used for user presets.");
    describeButton (resetWarningsButton, "Reset dialog warnings", "Show hidden confirmation dialogs again",
                    "Show confirmation dialogs hidden with don't show again.");
    for (auto* button : std::initializer_list<juce::Button*> { &importButton, &themesFolderButton, &resetButton, &presetFolderButton,
                                                               &resetWarningsButton })
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Children in reading order, section by section.
    addAndMakeVisible (headers[0]);
    addAndMakeVisible (scaleLabel);
    for (auto& tab : scaleTabs)
        addAndMakeVisible (tab);
    addAndMakeVisible (tooltipsLabel);
    for (auto& tab : tooltipTabs)
        addAndMakeVisible (tab);
    addAndMakeVisible (headers[1]);
    addAndMakeVisible (modeLabel);
    for (auto& tab : modeTabs)
        addAndMakeVisible (tab);
    // The explicit list type turns the different control classes into Component pointers; a plain
    // braced list of mixed pointer types would not compile here.
    for (auto* c : std::initializer_list<juce::Component*> { &themeLabel, &themeBox, &importButton, &themesFolderButton, &adjustLabel,
                                                             &brightness, &contrast, &resetButton, &headers[2], &presetsLabel,
                                                             &presetFolderButton, &dialogsLabel, &resetWarningsButton, &headers[3],
                                                             &versionLabel, &frameworkLabel })
        addAndMakeVisible (c);
}

void SettingsPanel::Body::resized()
{
    const auto layout = layoutSettingsBody (getLocalBounds());
    // Kept for paint, as the layout itself is gone when this method returns.
    dividers = layout.dividers;
    for (size_t i = 0; i < headers.size(); ++i)
        headers[i].setBounds (layout.headers[i]);
    scaleLabel.setBounds (layout.scaleLabel);
    for (size_t i = 0; i < scaleTabs.size(); ++i)
        scaleTabs[i].setBounds (layout.scaleTabs[i]);
    tooltipsLabel.setBounds (layout.tooltipsLabel);
    for (size_t i = 0; i < tooltipTabs.size(); ++i)
        tooltipTabs[i].setBounds (layout.tooltipTabs[i]);
    modeLabel.setBounds (layout.modeLabel);
    for (size_t i = 0; i < modeTabs.size(); ++i)
        modeTabs[i].setBounds (layout.modeTabs[i]);
    themeLabel.setBounds (layout.themeLabel);
    themeBox.setBounds (layout.themeBox);
    importButton.setBounds (layout.importButton);
    themesFolderButton.setBounds (layout.themesFolderButton);
    adjustLabel.setBounds (layout.adjustLabel);
    brightness.setBounds (layout.brightness);
    contrast.setBounds (layout.contrast);
    resetButton.setBounds (layout.resetButton);
    presetsLabel.setBounds (layout.presetsLabel);
    presetFolderButton.setBounds (layout.presetFolderButton);
    dialogsLabel.setBounds (layout.dialogsLabel);
    resetWarningsButton.setBounds (layout.resetWarningsButton);
    versionLabel.setBounds (layout.versionLabel);
    frameworkLabel.setBounds (layout.frameworkLabel);
}

void SettingsPanel::Body::paint (juce::Graphics& g)
{
    g.setColour (token (Token::borderHair).withAlpha (0.55f));
    // The inset of 16 on both sides matches the margin in layoutSettingsBody: a body 300 wide gets
    // lines from x 16 to 284.
    for (int y : dividers)
        g.fillRect (16, y, getWidth() - 32, 1);
}

SettingsPanel::SettingsPanel (tessik::svg_icon::IconPainter closeIcon, tessik::svg_icon::IconPainter folderIcon)
    : closeButton ("Close settings", std::move (closeIcon)), body (std::move (folderIcon))
{
    setTitle ("Settings panel");
    setWantsKeyboardFocus (true);

    title.setTitle ("SETTINGS");
    closeButton.setTooltip ("Close settings");
    closeButton.setHelpText ("Close the settings panel.");
    styleSettingsLabel (subtitle, "Editor preferences and local files.", type::font (type::style::bodySmall), token (Token::textTertiary));

    // False leaves the ownership with the panel: body is a member, so the viewport must not delete
    // it.
    viewport.setViewedComponent (&body, false);
    // Vertical bar only, since settingsBodyBounds keeps the body within the width of the view.
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (settingsScrollBarThickness);
    viewport.setSingleStepSizes (24, 24);
    // The viewport is no focus stop of its own, so the keyboard goes to the controls inside it.
    viewport.setWantsKeyboardFocus (false);

    addAndMakeVisible (title);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (subtitle);
    addAndMakeVisible (viewport);
    wireCallbacks();
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

SettingsPanel::~SettingsPanel()
{
    // The desktop holds a plain pointer to this listener, so it has to be taken out before the
    // panel is gone.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    // body is declared after viewport and therefore destroyed first, so the viewport lets go of it
    // while both still exist.
    viewport.setViewedComponent (nullptr, false);
}

// Each lambda tests its callback when the control fires, not when it is wired, so the editor can
// install or replace callbacks after construction. An unset one is skipped, where calling an empty
// std::function would throw.
void SettingsPanel::wireCallbacks()
{
    closeButton.onClick = [this] { if (onClose) onClose(); };
    // The index is captured by value; a reference to i would dangle once the loop ends.
    for (size_t i = 0; i < body.scaleTabs.size(); ++i)
        body.scaleTabs[i].onClick = [this, i] { if (onScaleChosen) onScaleChosen (scales[i]); };
    for (size_t i = 0; i < body.tooltipTabs.size(); ++i)
        body.tooltipTabs[i].onClick = [this, i] { if (onTooltipsChosen) onTooltipsChosen (i == 0); };
    for (size_t i = 0; i < body.modeTabs.size(); ++i)
        body.modeTabs[i].onClick = [this, i] { if (onAppearanceModeChosen) onAppearanceModeChosen (modeValues[i]); };

    body.themeBox.onChange = [this]
    {
        // Only ids from 1 to numBuiltInThemes are passed on, with id 1 meaning entry 0. An id of
        // 0, for no selection, would otherwise index before the table.
        const int id = body.themeBox.getSelectedId();
        if (id >= 1 && id <= numBuiltInThemes && onThemeChosen)
            onThemeChosen (builtInThemes[(size_t) id - 1].id);
    };
    body.brightness.onValueChange = [this] { if (onBrightnessChanged) onBrightnessChanged ((float) body.brightness.getValue()); };
    body.contrast.onValueChange = [this] { if (onContrastChanged) onContrastChanged ((float) body.contrast.getValue()); };
    body.resetButton.onClick = [this] { if (onResetAdjustments) onResetAdjustments(); };
    body.importButton.onClick = [this] { if (onImportThemeJson) onImportThemeJson(); };
    body.themesFolderButton.onClick = [this] { if (onOpenThemesFolder) onOpenThemesFolder(); };
    body.presetFolderButton.onClick = [this] { if (onOpenPresetFolder) onOpenPresetFolder(); };
    body.resetWarningsButton.onClick = [this] { if (onResetDialogWarnings) onResetDialogWarnings(); };
}

// Scrolls by the least distance that shows the focused control, and not at all when it is already
// in view. The desktop reports focus changes of other components too, so those outside the body
// are filtered out first.
void SettingsPanel::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || ! body.isParentOf (focused))
        return;
    // A control clicked at the edge of the view stays put under the pointer until it is let go.
    if (juce::ModifierKeys::getCurrentModifiers().isAnyMouseButtonDown())
        return;
    // A little room around the control keeps its focus ring in view too.
    constexpr int margin = 8;
    // Converted to the body's coordinates, the same space as the view area, so a control nested
    // deeper than a direct child works as well.
    const auto area = body.getLocalArea (focused, focused->getLocalBounds()).expanded (0, margin);
    const auto view = viewport.getViewArea();
    int top = view.getY();
    // With the view at 100 to 400 and a control at 420 to 468, the area is 412 to 476 and top
    // becomes 476 - 300 = 176. The upper edge is tested second, so it wins when the area is taller
    // than the view.
    if (area.getBottom() > view.getBottom())
        top = area.getBottom() - view.getHeight();
    if (area.getY() < top)
        top = area.getY();
    // An area that starts within the margin of the body's top gives a negative position, which is
    // limited to 0.
    if (top != view.getY())
        viewport.setViewPosition (view.getX(), juce::jmax (0, top));
}

// Sets all the tabs, so a factor that matches none of them, such as 1.1, leaves the whole row off.
void SettingsPanel::showScale (float scale)
{
    for (size_t i = 0; i < body.scaleTabs.size(); ++i)
        body.scaleTabs[i].setToggleState (juce::approximatelyEqual (scale, scales[i]), juce::dontSendNotification);
}

void SettingsPanel::showTooltips (bool on)
{
    body.tooltipTabs[0].setToggleState (on, juce::dontSendNotification);
    body.tooltipTabs[1].setToggleState (! on, juce::dontSendNotification);
}

// Expects a theme's id, not its display name. An id outside the table clears the selection with 0.
// The "Custom" text has to be set after that, because selecting replaces the text shown.
void SettingsPanel::showThemeName (const juce::String& name)
{
    int id = 0;
    for (int i = 0; i < numBuiltInThemes; ++i)
        if (name == builtInThemes[(size_t) i].id)
            id = i + 1;
    body.themeBox.setSelectedId (id, juce::dontSendNotification);
    if (name == "custom")
        body.themeBox.setText ("Custom", juce::dontSendNotification);
}

// An unknown mode falls back to index 0, "auto", so one tab is lit whatever comes in.
void SettingsPanel::showAppearanceMode (const juce::String& mode)
{
    size_t chosen = 0;
    for (size_t i = 0; i < 3; ++i)
        if (mode == modeValues[i])
            chosen = i;
    for (size_t i = 0; i < body.modeTabs.size(); ++i)
        body.modeTabs[i].setToggleState (i == chosen, juce::dontSendNotification);
}

void SettingsPanel::showAdjustments (float brightness, float contrast)
{
    body.brightness.setValue (brightness, juce::dontSendNotification);
    body.contrast.setValue (contrast, juce::dontSendNotification);
}

bool SettingsPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    return anyThemeFile (files);
}

void SettingsPanel::filesDropped (const juce::StringArray& files, int, int)
{
    // Cleared before the search, so the highlight goes even when no dropped file qualifies.
    themeDragOver = false;
    repaint();
    for (const auto& f : files)
        if (isThemeFile (f))
        {
            if (onThemeFileDropped)
                onThemeFileDropped (juce::File (f));
            // Only the first theme file counts: notes.txt, a.json and b.json together report
            // a.json. The return is outside the callback test, so the search also ends there when
            // no callback is set.
            return;
        }
}

void SettingsPanel::fileDragEnter (const juce::StringArray& files, int, int)
{
    // Worked out from the file list with the same test as isInterestedInFileDrag, so the highlight
    // and the acceptance agree.
    themeDragOver = anyThemeFile (files);
    repaint();
}

void SettingsPanel::fileDragMove (const juce::StringArray& files, int, int)
{
    themeDragOver = anyThemeFile (files);
    repaint();
}

void SettingsPanel::fileDragExit (const juce::StringArray&)
{
    themeDragOver = false;
    repaint();
}

void SettingsPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    tessik::theme::paintSurface (g, bounds, tessik::theme::SurfaceRole::card, -1.0f, -1.0f);
    g.setColour (token (Token::borderHair).withAlpha (0.8f));
    g.fillRect (0, 0, 1, getHeight());
    g.setColour (token (Token::borderHair));
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}

// Drawn after the children, because the viewport would cover a frame drawn in paint. The
// transparent fill leaves the controls visible inside it.
void SettingsPanel::paintOverChildren (juce::Graphics& g)
{
    // A theme file held over the panel: the whole panel is the drop zone.
    if (themeDragOver)
        paintEditFieldFrame (g, getLocalBounds().toFloat().reduced (6.0f), juce::Colours::transparentBlack, true, false, 8.0f);
}

void SettingsPanel::resized()
{
    const auto layout = layoutSettingsPanel (getLocalBounds());
    title.setBounds (layout.header);
    closeButton.setBounds (layout.close);
    subtitle.setBounds (layout.subtitle);
    viewport.setBounds (layout.viewport);
    // Only the viewport's size matters here: the body lies in the viewport's own coordinates, so
    // its rectangle starts at 0, 0.
    body.setBounds (settingsBodyBounds (layout.viewport));
}
} // namespace quarlow::ui::widgets
