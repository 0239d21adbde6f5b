// Many open editors, themes and modes picked in any order in any of them, editors opened and
// closed in between: after every step each open editor shows the look last picked, in its panel
// and in the colours that every editor shares.
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "ThemeTokenFixture.h"
#include "ui/Editor.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/DesktopDarkMode.h"
#include "ui/views/WorkspaceHost.h"
#include "UiTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace quarlow::ui;

// An editor with the processor it refers to. The processor is declared first, so it exists before
// the editor is built and is destroyed after it.
struct OpenEditor
{
    QuarlowAudioProcessor processor;
    Editor editor { processor };
};

class ThemeSwitchSequence : public quarlow::test::ThemeTokenFixture
{
protected:
    // The reader installed by the test refers to a local variable of the test body, which is gone
    // by now. It is removed before the base class tears down, also when a failed ASSERT left the
    // body early.
    void TearDown() override
    {
        setDesktopDarkModeReader ({});
        ThemeTokenFixture::TearDown();
    }
};
} // namespace

TEST_F (ThemeSwitchSequence, EveryEditorShowsTheLookLastPickedAfterEveryStep)
{
    // Declared first and so destroyed last, after the editors that live in this test.
    quarlow::test::ScopedSettingsFolder folder;
    // Must outlive the editors, since the reader holds it by reference; being declared before them
    // ensures that.
    bool desktopDark = true;
    setDesktopDarkModeReader ([&desktopDark] { return desktopDark; });
    std::vector<std::unique_ptr<OpenEditor>> editors;
    editors.push_back (std::make_unique<OpenEditor>());
    // The expected state, kept beside the editors and changed by the same steps. It starts at the
    // look a first editor opens with.
    juce::String theme = "dark", mode = "dark";
    // A fixed seed with plain modulo gives the same steps on every platform, as the standard fixes
    // the output of mt19937 but not that of its distributions. A failing step number can thus be
    // repeated.
    std::mt19937 random (60);

    for (int step = 0; step < 160; ++step)
    {
        // The list is never empty, which the modulo needs. Both references may dangle after the
        // switch, because closing can destroy the acting editor, so nothing below it uses them.
        auto& acting = editors[random() % editors.size()]->editor;
        auto& body = acting.getSettingsPanel().getBody();
        juce::String did;
        // Seven outcomes: 0 and 1 both pick a theme, which makes that twice as likely as any other
        // step, and 6 falls to default.
        switch (random() % 7)
        {
            case 0:
            case 1:
            {
                // Item ids start at 1, since a JUCE combo box uses 0 for no selection. Item 1 is
                // builtInThemes[0].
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
                // triggerClick only posts the click, so the message has to be handled before the
                // mode is compared.
                quarlow::test::catchUp();
                mode = tab == 0 ? "auto" : tab == 1 ? "light" : "dark";
                did = "mode " + mode;
                break;
            }
            case 3:
                desktopDark = ! desktopDark;
                // The changed reader value is not noticed by itself; each open editor is told. In
                // light or dark mode the flip must change nothing, but it counts once auto is
                // picked.
                for (auto& e : editors)
                    e->editor.darkModeSettingChanged();
                did = desktopDark ? "desktop dark" : "desktop light";
                break;
            case 5:
                acting.applyThemeJson (R"({"bg":{"ground":"#000000"}})", "Mine");
                // Matches no built-in id, so the lookup below gives null and the expected ground
                // is the black of the imported file.
                theme = "custom";
                did = "import";
                break;
            case 4:
                // At most three editors are open at once. At the limit the step does nothing, yet
                // the checks still run.
                if (editors.size() < 3)
                    editors.push_back (std::make_unique<OpenEditor>());
                did = "open";
                break;
            default:
                // The last editor stays open, so there is one to act in and to check at the next
                // step.
                if (editors.size() > 1)
                    editors.erase (editors.begin() + (std::ptrdiff_t) (random() % editors.size()));
                did = "close";
                break;
        }

        // Auto follows the desktop value; the two fixed modes ignore it.
        const bool dark = mode == "light" ? false : mode == "dark" ? true : desktopDark;
        const auto* row = findBuiltInTheme (theme);
        // Entry 0 of a palette is its ground colour; the OR sets the alpha byte to make it opaque.
        const auto expected = row == nullptr ? juce::Colours::black : juce::Colour (0xff000000u | (dark ? row->dark : row->light)[0]);
        // ASSERT rather than EXPECT: later steps build on this one, so the first mismatch is the
        // one worth reading.
        ASSERT_EQ (token (Token::bgGround), expected) << "step " << step << ": " << did;
        ASSERT_EQ (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceBase), expected) << "step " << step << ": " << did;
        // Editors other than the acting one must follow too, including one opened in this very
        // step.
        for (auto& e : editors)
        {
            ASSERT_EQ (e->editor.getAppearance().themeName, theme) << "step " << step << ": " << did;
            ASSERT_EQ (e->editor.getAppearance().mode, mode) << "step " << step << ": " << did;
            ASSERT_EQ (e->editor.getSettingsPanel().getBody().themeBox.getText(), row == nullptr ? juce::String ("Custom") : juce::String (row->displayName))
                << "step " << step << ": " << did;
        }
    }
}

// Each built-in theme picked as the theme menu picks it (the box tells of the change a moment
// later) right after every other look: every built-in one in both modes and an imported custom
// theme in either file format. Each pick takes effect at once: the tokens, the widget theme and
// the look-and-feel's colours are the look's, and the page with the matrix's routes paints as in an
// editor opened in it.
TEST_F (ThemeSwitchSequence, EveryThemePickedAfterEveryOtherLookTakesEffectAtOnce)
{
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    auto& panel = editor.getSettingsPanel();
    const auto pick = [&panel] (int item)
    {
        panel.getBody().themeBox.setSelectedId (item, juce::sendNotificationAsync);
        // Delivers the pending change; without it the checks would still see the look before.
        quarlow::test::catchUp();
    };
    // The Matrix page, which moves nothing by itself: the Sound page's previews run with the clock.
    const auto paintPage = [] (Editor& e)
    {
        e.showPage (pageMatrix);
        auto* page = e.getWorkspace();
        return page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
    };

    // What is compared for one look: the painted page and two colours held by the look-and-feel.
    struct Reference
    {
        juce::Image page;
        juce::Colour scrollBar, menu;
    };
    // Keyed by theme id and mode, such as "dark light" for the theme "dark" in light mode.
    std::map<juce::String, Reference> references; // an editor opened in each look, painted once
    // The name serves only as the key. The fresh editor is not told which look to take but opens
    // in the current one, so call this right after that look was picked.
    const auto referenceFor = [&] (const juce::String& look)
    {
        if (references.count (look) == 0)
        {
            QuarlowAudioProcessor freshProcessor;
            Editor fresh (freshProcessor);
            references[look] = Reference { paintPage (fresh), fresh.getLookAndFeel().findColour (juce::ScrollBar::thumbColourId),
                                           fresh.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId) };
        }
        // Returned as a copy, which is cheap because juce::Image shares its pixels.
        return references[look];
    };

    std::vector<std::pair<juce::String, std::function<void()>>> lookBefore;
    // The item is captured by value, as the loop variable has moved on by the time the function is
    // called.
    for (int item = 1; item <= numBuiltInThemes; ++item)
        lookBefore.emplace_back (builtInThemes[(size_t) item - 1].id, [&pick, item] { pick (item); });
    lookBefore.emplace_back ("custom", [&editor] { editor.applyThemeJson (R"({"bg":{"ground":"#000000"}})", "Mine"); });
    lookBefore.emplace_back ("custom widget theme",
                             [&editor] { editor.applyThemeJson (R"({"schema":"tessik.theme.v3","colors":{"surface.base":"#203040"}})", "Theirs"); });

    for (const char* mode : { "dark", "light" })
    {
        // Set once for a whole round; the picks and imports within it are expected to leave the
        // mode as it is.
        panel.onAppearanceModeChosen (mode);
        for (const auto& [beforeName, showBefore] : lookBefore)
            for (int item = 1; item <= numBuiltInThemes; ++item)
            {
                const auto& theme = builtInThemes[(size_t) item - 1];
                const auto step = juce::String (theme.id) + " after " + beforeName + ", " + mode;
                // The look before may be the very theme picked next. The box then has no change to
                // report, and the look must still be right.
                showBefore();
                pick (item);

                const auto ground = juce::Colour (0xff000000u | (juce::String (mode) == "dark" ? theme.dark : theme.light)[0]);
                EXPECT_EQ (editor.getAppearance().themeName, theme.id) << step;
                EXPECT_EQ (token (Token::bgGround), ground) << step;
                EXPECT_EQ (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceBase), ground) << step;
                // Page and colours are read before referenceFor, which may open a second editor
                // that shares the tokens and could hide a stale look in this one.
                const auto shown = paintPage (editor);
                const auto scrollBar = editor.getLookAndFeel().findColour (juce::ScrollBar::thumbColourId);
                const auto menu = editor.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId);
                const auto reference = referenceFor (juce::String (theme.id) + " " + mode);
                // EXPECT lets the remaining pairs run, since each starts by showing its own look
                // before; the step text names the pair that failed.
                EXPECT_TRUE (quarlow::test::imagesEqual (shown, reference.page)) << step;
                EXPECT_EQ (scrollBar, reference.scrollBar) << step;
                EXPECT_EQ (menu, reference.menu) << step;
            }
    }
}
