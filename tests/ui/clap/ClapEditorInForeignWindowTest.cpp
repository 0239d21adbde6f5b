// The editor of the built module inside a window that another program owns: a host process of its
// own (tests/embedding/ClapEmbeddingHost.cpp) embeds it in a plain X window, and the mouse and keys
// come from the display server, as a person's would. What the user typed is read back from the
// state the host saves. A reference editor in this program, at the same size, tells where things
// are on the screen.
#include "EmbeddingHostProcess.h"
#include "HostedSynth.h"
#include "ServerInput.h"
#include "ui/ComponentSearch.h"
#include "ui/Editor.h"
#include "ui/views/BrowserSearchField.h"
#include "ui/views/MacroPerformanceCard.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/PresetNavigator.h"

#include <chrono>
#include <functional>

namespace quarlow::clap_test
{
namespace
{
constexpr auto deadline = std::chrono::seconds (20);

// The host's plug-in as its saved state shows it.
struct SavedSynth
{
    std::unique_ptr<QuarlowAudioProcessor> processor = std::make_unique<QuarlowAudioProcessor>();

    float value (const char* parameterId) const
    {
        return processor->apvts.getRawParameterValue (parameterId)->load();
    }
};

class EditorInForeignWindow : public OnDisplay, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        OnDisplay::SetUp();
        if (IsSkipped())
            return;
        if (! input.isAvailable())
            GTEST_SKIP() << "the display has no test extension";
        host = std::make_unique<EmbeddingHostProcess> (GetParam());
        ASSERT_TRUE (host->isShowing()) << host->failure();
        ASSERT_TRUE (reference.create());
        ASSERT_EQ (reference.size(), Size (host->width(), host->height())) << "the reference editor must lie as the host's does";
        editor = dynamic_cast<ui::Editor*> (reference.editor());
        ASSERT_NE (editor, nullptr);
        origin = input.screenOrigin (host->windowId());
        ASSERT_TRUE (host->sync());
    }

    // A point of a component of the reference editor, on the screen in the host's window.
    std::pair<int, int> onScreen (juce::Component& component, juce::Point<int> local) const
    {
        const auto inWindow = reference.pluginWindow()->getLocalPoint (&component, local);
        return { origin.first + inWindow.x, origin.second + inWindow.y };
    }

    void click (juce::Component& component)
    {
        const auto [x, y] = onScreen (component, component.getLocalBounds().getCentre());
        input.click (x, y);
        ASSERT_TRUE (host->sync());
    }

    void doubleClick (juce::Component& component, juce::Point<int> local)
    {
        const auto [x, y] = onScreen (component, local);
        input.doubleClick (x, y);
        ASSERT_TRUE (host->sync());
    }

    void type (const std::string& text)
    {
        input.type (text);
        ASSERT_TRUE (host->sync());
    }

    void key (const char* name)
    {
        input.key (name);
        ASSERT_TRUE (host->sync());
    }

    SavedSynth saved()
    {
        SavedSynth synth;
        const auto bytes = host->savedState();
        if (! bytes.empty())
            synth.processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        return synth;
    }

    // Reads the host's state until it holds, for up to the deadline.
    ::testing::AssertionResult savedStateComesTo (const std::function<bool (const SavedSynth&)>& holds, const char* what)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end)
        {
            if (! host->sync())
                return ::testing::AssertionFailure() << "the host stopped answering";
            if (holds (saved()))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the saved state never showed " << what;
    }

    // Somewhere in the editor that takes no keys: a click there ends a field that is still open.
    void clickAway() { click (*editor->getChildComponent (0)); }

    ServerInput input;
    OwnSettingsFolder settingsFolderForBoth;
    std::unique_ptr<EmbeddingHostProcess> host;
    HostedSynth reference;
    ui::Editor* editor = nullptr;
    std::pair<int, int> origin;
};

// The reference editor is on no screen: what shows there is what is visible up to the editor.
bool shows (juce::Component& component, juce::Component& root)
{
    for (auto* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

template <typename T>
T* findShowing (juce::Component& root, const std::function<bool (T&)>& matches)
{
    for (auto* candidate : test::findAll<T> (root))
        if (shows (*candidate, root) && matches (*candidate))
            return candidate;
    return nullptr;
}

TEST_P (EditorInForeignWindow, TypingRenamesAMacroAndEscapeLeavesTheName)
{
    auto* performTab = test::findButton (*editor, "Perform");
    ASSERT_NE (performTab, nullptr);
    click (*performTab);
    editor->showPage (ui::pagePerform);
    auto* card = findShowing<ui::widgets::MacroPerformanceCard> (*editor, [] (auto& c) { return c.getNameLabel().getText() == "GROW"; });
    ASSERT_NE (card, nullptr);

    click (card->getNameLabel());
    type ("THUMPX");
    key ("BackSpace");
    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return s.processor->getMacroName (0) == "THUMP"; }, "the typed name"));

    // Escape gives the field up; the click away afterwards would have committed it otherwise.
    click (card->getNameLabel());
    type ("WOBBLE");
    key ("Escape");
    clickAway();
    EXPECT_EQ (saved().processor->getMacroName (0), "THUMP");
}

TEST_P (EditorInForeignWindow, SearchTypedInTheBrowserLoadsItsMatchAndPressesNoButton)
{
    auto* navigator = findShowing<tessik::widgets::PresetNavigator> (*editor, [] (auto&) { return true; });
    ASSERT_NE (navigator, nullptr);
    const auto first = saved().processor->getPresetName();
    click (navigator->getNextButton());
    ASSERT_TRUE (savedStateComesTo ([&first] (const SavedSynth& s) { return s.processor->getPresetName() != first; }, "the next preset"));
    const auto stepped = saved().processor->getPresetName();

    click (navigator->getBrowseButton());
    editor->showOverlay (ui::Editor::overlayBrowser);
    auto* search = findShowing<ui::views::SearchEditor> (*editor, [] (auto&) { return true; });
    ASSERT_NE (search, nullptr);
    click (*search);
    type ("neuro reese");
    // Keys meant for the field press no button: the arrow clicked before still holds the same preset.
    EXPECT_EQ (saved().processor->getPresetName(), stepped);

    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return s.processor->getPresetName() == "neuro reese"; },
                                    "the preset the search found"));
}

TEST_P (EditorInForeignWindow, AValueTypedIntoAKnobSetsItAndEscapeLeavesIt)
{
    auto* knob = findShowing<tessik::widgets::Knob> (*editor, [] (auto& k) { return k.getParameterId() == "filterCutoff" ; });
    ASSERT_NE (knob, nullptr);
    // A knob places its value's text as it paints it.
    reference.pluginWindow()->createComponentSnapshot (reference.pluginWindow()->getLocalBounds());
    ASSERT_FALSE (knob->getValueTextBounds().isEmpty());
    const auto valueText = knob->getValueTextBounds().getCentre();
    // So does the host's: a double-click before its first painting finds no value there to type.
    const auto [textX, textY] = onScreen (*knob, knob->getValueTextBounds().getTopLeft());
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (! input.showsDetailIn (textX, textY, knob->getValueTextBounds().getWidth(), knob->getValueTextBounds().getHeight()))
    {
        ASSERT_LT (std::chrono::steady_clock::now(), end) << "the host's editor never painted the knob's value";
        ASSERT_TRUE (host->sync());
    }
    ASSERT_TRUE (host->sync());

    doubleClick (*knob, valueText);
    type ("1000");
    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return std::abs (s.value ("filterCutoff") - 1000.0f) < 1.0f; },
                                    "the typed cutoff"));

    doubleClick (*knob, valueText);
    type ("50");
    key ("Escape");
    clickAway();
    EXPECT_NEAR (saved().value ("filterCutoff"), 1000.0f, 1.0f);
}

// As a window of a host's own (the window manager gives it the focus), and as a toolkit's window
// that takes the focus back whenever a child of it takes it.
std::string hostName (const ::testing::TestParamInfo<const char*>& host)
{
    return host.param[0] == '\0' ? "PlainWindow" : "WindowKeepingTheFocus";
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorInForeignWindow, ::testing::Values ("", "--keep-focus"), hostName);
} // namespace
} // namespace quarlow::clap_test
