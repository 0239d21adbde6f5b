/*
 * Declares a panel made of a fixed frame (title, close button, subtitle) and a viewport that
 * scrolls the body with the controls. The body's controls are public so that the panel can attach
 * handlers to them and set their values. The editor assigns the callbacks, then calls the show
 * methods at the start and after each change, since the panel holds no settings beyond what its
 * controls display. Theme files can also be dropped anywhere on it.
 */
#pragma once

#include "tessik/svg_icon/IconPainting.h"
#include "tessik/widgets/ComboBox.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/SectionHeader.h"
#include "tessik/widgets/Tab.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace quarlow::ui::widgets
{
// The side overlay of editor preferences. It changes nothing itself: each control raises a
// callback that the editor installs, and the editor shows the values back through the setters.
class SettingsPanel : public juce::Component, public juce::FileDragAndDropTarget, private juce::FocusChangeListener
{
public:
    // The close icon and the folder icon of the command buttons.
    SettingsPanel (tessik::svg_icon::IconPainter closeIcon, tessik::svg_icon::IconPainter folderIcon);
    ~SettingsPanel() override;

    // Receives a factor from scales, not a percentage: the 125% tab sends 1.25.
    std::function<void (float)> onScaleChosen;
    std::function<void (bool)> onTooltipsChosen;
    std::function<void()> onOpenPresetFolder;
    // Receives the id of a built-in theme, not the display name listed in the box.
    std::function<void (const juce::String&)> onThemeChosen;
    // Receives "auto", "light" or "dark", in lower case unlike the captions of the tabs.
    std::function<void (const juce::String&)> onAppearanceModeChosen;
    // Receives an offset from -0.1 to 0.1, where 0 is neutral.
    std::function<void (float)> onBrightnessChanged;
    std::function<void (float)> onContrastChanged;
    // The sliders do not move by themselves on a reset; the neutral values have to come back
    // through showAdjustments.
    std::function<void()> onResetAdjustments;
    std::function<void()> onImportThemeJson;
    std::function<void()> onOpenThemesFolder;
    std::function<void()> onResetDialogWarnings;
    // Raised at most once per drop, however many theme files it holds.
    std::function<void (const juce::File&)> onThemeFileDropped;
    std::function<void()> onClose;

    // None of these raises a callback.
    void showScale (float scale);
    void showTooltips (bool on);
    // Takes a built-in theme's id or "custom"; another name leaves the box without a selection.
    void showThemeName (const juce::String& name);
    void showAppearanceMode (const juce::String& mode);
    void showAdjustments (float brightness, float contrast);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    bool isThemeDragOver() const noexcept { return themeDragOver; }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // The scrolling content: four sections of labelled controls.
    class Body : public juce::Component
    {
    public:
        Body (tessik::svg_icon::IconPainter folderIcon);
        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::Label scaleLabel, tooltipsLabel, modeLabel, themeLabel, adjustLabel, presetsLabel, dialogsLabel, versionLabel,
            frameworkLabel;
        std::array<tessik::widgets::SectionHeader, 4> headers;
        // Must keep the order and number of scales, because a tab's index picks its factor.
        std::array<tessik::widgets::Tab, 4> scaleTabs { { tessik::widgets::Tab ("75%"), tessik::widgets::Tab ("100%"),
                                                          tessik::widgets::Tab ("125%"), tessik::widgets::Tab ("150%") } };
        // On comes first: index 0 is reported as true.
        std::array<tessik::widgets::Tab, 2> tooltipTabs { { tessik::widgets::Tab ("On"), tessik::widgets::Tab ("Off") } };
        std::array<tessik::widgets::Tab, 3> modeTabs { { tessik::widgets::Tab ("AUTO"), tessik::widgets::Tab ("LIGHT"),
                                                         tessik::widgets::Tab ("DARK") } };
        tessik::widgets::ComboBox themeBox;
        tessik::widgets::CommandButton importButton { "Import JSON", 0 };
        tessik::widgets::CommandButton themesFolderButton { "Themes folder", 0 };
        tessik::widgets::InlineChipSlider brightness { "BRIGHTNESS" };
        tessik::widgets::InlineChipSlider contrast { "CONTRAST" };
        tessik::widgets::CommandButton resetButton { "Reset", 0 };
        tessik::widgets::CommandButton presetFolderButton { "Open preset folder", 0 };
        tessik::widgets::CommandButton resetWarningsButton { "Reset dialog warnings", 0 };

    private:
        // The y positions of the section lines, filled by resized and read by paint.
        std::vector<int> dividers;
    };

    Body& getBody() noexcept { return body; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Button& getCloseButton() noexcept { return closeButton; }

    static constexpr float scales[4] = { 0.75f, 1.0f, 1.25f, 1.5f };

private:
    void wireCallbacks();
    // A control of the body that takes the keyboard focus out of view is scrolled into it.
    void globalFocusChanged (juce::Component* focused) override;

    tessik::widgets::SectionHeader title;
    tessik::widgets::IconButton closeButton;
    juce::Label subtitle;
    juce::Viewport viewport;
    // Declared after viewport, which shows it without owning it; the destructor relies on
    // detaching it first.
    Body body;
    // Updated on drag enter and move, cleared on exit and drop, and read when the drop frame is
    // drawn.
    bool themeDragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
} // namespace quarlow::ui::widgets
