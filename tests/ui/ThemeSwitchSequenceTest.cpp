// Many open editors, themes and modes picked in any order in any of them, editors opened and
// closed in between: after every step each open editor shows the look last picked, in its panel
// and in the colours that every editor shares.
#include "ScopedEnvironment.h"
#include "ThemeTokenFixture.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/BuiltInThemes.h"
#include "ui/DesktopDarkMode.h"
#include "ui/Editor.h"

#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace quarlow::ui;

struct OpenEditor
{
    QuarlowAudioProcessor processor;
    Editor editor { processor };
};

class ThemeSwitchSequence : public quarlow::test::ThemeTokenFixture
{
protected:
    void TearDown() override
    {
        setDesktopDarkModeReader ({});
        ThemeTokenFixture::TearDown();
    }
};
} // namespace

TEST_F (ThemeSwitchSequence, EveryEditorShowsTheLookLastPickedAfterEveryStep)
{
    quarlow::test::ScopedSettingsFolder folder;
    bool desktopDark = true;
    setDesktopDarkModeReader ([&desktopDark] { return desktopDark; });
    std::vector<std::unique_ptr<OpenEditor>> editors;
    editors.push_back (std::make_unique<OpenEditor>());
    juce::String theme = "dark", mode = "dark";
    std::mt19937 random (60);

    for (int step = 0; step < 160; ++step)
    {
        auto& acting = editors[random() % editors.size()]->editor;
        auto& body = acting.getSettingsPanel().getBody();
        juce::String did;
        switch (random() % 7)
        {
            case 0:
            case 1:
            {
                const int item = 1 + (int) (random() % numBuiltInThemes);
                body.themeBox.setSelectedId (item, juce::sendNotificationSync);
                theme = builtInThemes[(size_t) item - 1].id;
                did = "pick " + theme;
                break;
            }
            case 2:
            {
                const int tab = (int) (random() % 3);
                body.modeTabs[(size_t) tab].triggerClick();
                quarlow::test::pumpMessagesFor (5);
                mode = tab == 0 ? "auto" : tab == 1 ? "light" : "dark";
                did = "mode " + mode;
                break;
            }
            case 3:
                desktopDark = ! desktopDark;
                for (auto& e : editors)
                    e->editor.darkModeSettingChanged();
                did = desktopDark ? "desktop dark" : "desktop light";
                break;
            case 5:
                acting.applyThemeJson (R"({"bg":{"ground":"#000000"}})", "Mine");
                theme = "custom";
                did = "import";
                break;
            case 4:
                if (editors.size() < 3)
                    editors.push_back (std::make_unique<OpenEditor>());
                did = "open";
                break;
            default:
                if (editors.size() > 1)
                    editors.erase (editors.begin() + (std::ptrdiff_t) (random() % editors.size()));
                did = "close";
                break;
        }

        const bool dark = mode == "light" ? false : mode == "dark" ? true : desktopDark;
        const auto* row = findBuiltInTheme (theme);
        const auto expected = row == nullptr ? juce::Colours::black : juce::Colour (0xff000000u | (dark ? row->dark : row->light)[0]);
        ASSERT_EQ (token (Token::bgGround), expected) << "step " << step << ": " << did;
        ASSERT_EQ (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceBase), expected) << "step " << step << ": " << did;
        for (auto& e : editors)
        {
            ASSERT_EQ (e->editor.getAppearance().themeName, theme) << "step " << step << ": " << did;
            ASSERT_EQ (e->editor.getAppearance().mode, mode) << "step " << step << ": " << did;
            ASSERT_EQ (e->editor.getSettingsPanel().getBody().themeBox.getText(), row == nullptr ? juce::String ("Custom") : juce::String (row->displayName))
                << "step " << step << ": " << did;
        }
    }
}
