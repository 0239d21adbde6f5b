// The custom-theme template written at any brightness and contrast, imported unchanged, is
// accepted and gives the colours it was written in, in every built-in look.
#include "ComponentSearch.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "tessik/widgets/Toast.h"
#include "ThemeTokenFixture.h"
#include "ui/Editor.h"
#include "ui/themes/AppearanceAdjustments.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/CustomThemeTemplate.h"
#include "UiTestSupport.h"

namespace
{
using namespace quarlow::ui;

// The inherited fixture puts the process-wide tokens and widget theme back before and after the
// test, which matters because the loop below leaves the last imported theme active.
class ThemeTemplateRoundTrip : public quarlow::test::ThemeTokenFixture
{
protected:
    // Reads the active widget theme by counting through the role numbers, so it relies on the
    // roles being contiguous from 0 with semanticError last. A role placed after that one would
    // not be compared.
    static std::vector<juce::Colour> widgetColours()
    {
        std::vector<juce::Colour> colours;
        for (int role = 0; role <= static_cast<int> (tessik::theme::ColourRole::semanticError); ++role)
            colours.push_back (tessik::theme::activeTheme().colour (static_cast<tessik::theme::ColourRole> (role)));
        return colours;
    }
};
} // namespace

TEST_F (ThemeTemplateRoundTrip, TheTemplateImportedUnchangedGivesTheSameColoursAtEveryAdjustment)
{
    // Declared first so that it is destroyed last, after the editor and the processor.
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    auto& panel = editor.getSettingsPanel();

    // Brightness and contrast as the panel sends them; ±30 % of contrast is held at its range's ends.
    struct Adjustment
    {
        float brightness, contrast;
    };
    const Adjustment adjustments[] = { { 0.0f, 1.0f },   { 0.1f, 1.0f },  { -0.1f, 1.0f },  { 0.0f, 1.1f },  { 0.0f, 0.9f },
                                       { 0.0f, 1.3f },   { 0.0f, 0.7f },  { 0.1f, 1.3f },   { -0.1f, 0.7f }, { 0.03f, 1.07f } };
    for (const auto& theme : builtInThemes)
        for (const char* mode : { "dark", "light" })
            for (const auto& a : adjustments)
            {
                const auto look = juce::String (theme.id) + " " + mode + " brightness " + juce::String (a.brightness) + " contrast "
                                  + juce::String (a.contrast);
                SCOPED_TRACE (look);
                // One editor serves the whole loop, so each pass begins with the custom theme
                // imported by the pass before. All four values are therefore set again before
                // anything is read.
                panel.onAppearanceModeChosen (mode);
                panel.onThemeChosen (theme.id);
                panel.onBrightnessChanged (a.brightness);
                panel.onContrastChanged (a.contrast);
                const auto tokens = currentTokenColours();
                const auto roles = widgetColours();
                // One look, the theme with id "dark" in light mode, is also compared as a painted
                // picture at each adjustment. For the others the image stays null and the colours
                // alone are compared.
                const bool pictured = juce::String (mode) == "light" && juce::String (theme.id) == "dark";
                const auto before = pictured ? quarlow::test::paintComponent (editor) : juce::Image();

                // The template is written here, after the panel's four changes, and its text is
                // complete before the import starts to change the theme.
                editor.applyThemeJson (customThemeTemplate(), "custom-theme-template");

                const auto toasts = quarlow::test::findAll<tessik::widgets::Toast> (editor);
                // Calling back() on an empty vector is undefined, so the test stops here if no
                // toast is found.
                ASSERT_FALSE (toasts.empty());
                EXPECT_EQ (toasts.back()->getText(), "Theme applied: custom-theme-template");
                EXPECT_EQ (editor.getAppearance().themeName, "custom");
                EXPECT_TRUE (currentTokenColours() == tokens);
                EXPECT_TRUE (widgetColours() == roles);
                if (pictured)
                {
                    EXPECT_EQ (quarlow::test::largestChannelDifference (before, quarlow::test::paintComponent (editor)), 0);
                }
            }
}
