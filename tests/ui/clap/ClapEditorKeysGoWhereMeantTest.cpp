// Where the keys go around the editor inside a host's window: after a click on a control of the
// editor they are the host's (its shortcuts, Space for its transport), while a field or a dialog
// of the editor is open they are the editor's, and a field that closes gives them back to the
// host, never to another program's window, even one that has closed meanwhile. The host ends at
// once on any X error that reaches it, as GTK hosts do.
#include "EditorInForeignWindow.h"
#include "embedding/OtherProgramWindow.h"
#include "tessik/widgets/PresetNavigator.h"
#include "tessik/widgets/SectionTitle.h"
#include "tessik/widgets/Toggle.h"

namespace quarlow::clap_test
{
namespace
{
class KeysInForeignWindow : public EditorInForeignWindow
{
protected:
    // The host's answer, checked: a host that ended on an X error answers nothing.
    std::string keysGivenToHost()
    {
        EXPECT_TRUE (host->sync()) << "the host has ended";
        return host->keysGivenToHost();
    }

    static bool hasKey (const std::string& keys, const std::string& name)
    {
        return (" " + keys + " ").find (" " + name + " ") != std::string::npos;
    }

    // Presses the key until the host's window is given it, for up to the deadline: the editor may
    // take a frame to let the keyboard go.
    bool hostGets (const char* name)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end)
        {
            key (name);
            if (hasKey (keysGivenToHost(), name))
                return true;
        }
        return false;
    }

    // Types a new value over the knob's text and leaves the field open.
    void openAndTypeOver (tessik::widgets::Knob& knob, const std::string& text)
    {
        ASSERT_TRUE (doubleClickOpeningField (knob, knob.getValueTextBounds()));
        type (text);
    }
};

TEST_P (KeysInForeignWindow, AfterAClickOnAControlOrTheBackgroundTheKeysAreTheHosts)
{
    auto* sync = findShowing<tessik::widgets::Toggle> (*editor, [] (auto& t) { return t.getButtonText() == "SYNC"; });
    auto* drive = knobWithPaintedValue ("drive");
    ASSERT_NE (sync, nullptr);
    ASSERT_NE (drive, nullptr);
    click (*sync);
    ASSERT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return s.value ("syncOsc2") > 0.5f; }, "the sync switched on"));
    const auto driveBefore = saved().value ("drive");

    struct Case
    {
        const char* name;
        std::function<void()> clickThere;
    };
    const Case cases[] = {
        { "a switch", [&] { click (*sync); click (*sync); } }, // off and on again: a click each time
        { "a knob", [&] { click (*drive); } },
        { "the background", [&] { clickAway(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.clickThere();
        keysGivenToHost(); // those of the clicks: none expected, none checked
        key ("space");
        key ("Return");
        key ("Up");
        input.key ("z", true);
        const auto keys = keysGivenToHost();
        for (const auto* name : { "space", "Return", "Up", "z" })
            EXPECT_TRUE (hasKey (keys, name)) << name << " never reached the host, which got: " << keys;
        const auto after = saved();
        EXPECT_GT (after.value ("syncOsc2"), 0.5f) << "a key pressed or undid the switch";
        EXPECT_EQ (after.value ("drive"), driveBefore) << "a key moved the knob";
    }
}

TEST_P (KeysInForeignWindow, AFieldThatClosesGivesTheKeysBackToTheHostNeverToAnotherProgram)
{
    auto* cutoff = knobWithPaintedValue ("filterCutoff");
    ASSERT_NE (cutoff, nullptr);
    for (const bool otherClosesMeanwhile : { false, true })
    {
        SCOPED_TRACE (otherClosesMeanwhile ? "the other program's window closed meanwhile" : "the other program's window open");
        const auto typed = otherClosesMeanwhile ? 500.0f : 700.0f;
        host_windows::OtherProgramWindow other (1560, 970, 40, 30);
        ASSERT_NE (other.handle(), 0u);
        // The pointer comes in while the other program has the keys, then the user types a value.
        moveInto (*cutoff);
        openAndTypeOver (*cutoff, std::to_string (static_cast<int> (typed)));
        if (otherClosesMeanwhile)
            other.destroy();
        key ("Return");
        EXPECT_TRUE (savedStateComesTo ([typed] (const SavedSynth& s) { return std::abs (s.value ("filterCutoff") - typed) < 1.0f; },
                                        "the typed cutoff"));
        EXPECT_TRUE (focusIsTheHosts()) << "the keys went to window " << input.focus() << ", not the host's " << host->windowId();
        key ("space");
        EXPECT_TRUE (hasKey (keysGivenToHost(), "space"));
    }
}

TEST_P (KeysInForeignWindow, EscapeAndReturnAnswerAnOpenDialog)
{
    auto* cutoff = knobWithPaintedValue ("filterCutoff");
    auto* navigator = findShowing<tessik::widgets::PresetNavigator> (*editor, [] (auto&) { return true; });
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (navigator, nullptr);
    openAndTypeOver (*cutoff, "300");
    key ("Return");
    ASSERT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return std::abs (s.value ("filterCutoff") - 300.0f) < 1.0f; },
                                    "the typed cutoff"));
    const auto first = saved().processor->getPresetName();
    keysGivenToHost();

    // The next preset would replace unsaved changes: the dialog asks first. Escape closes it, and
    // so does Return on the cancel button it focuses first; Tab moves on to the next button,
    // discard, which Return then presses.
    // A card's title, which nothing but a dialog over it changes.
    auto* title = findShowing<tessik::widgets::SectionTitle> (*editor, [] (auto&) { return true; });
    ASSERT_NE (title, nullptr);
    const auto undimmed = shownAt (*title);
    for (const auto* closing : { "Escape", "Return" })
    {
        click (navigator->getNextButton());
        ASSERT_TRUE (showsAt (*title, undimmed, false)) << "no dialog came up";
        key (closing);
        EXPECT_TRUE (showsAt (*title, undimmed, true)) << closing << " left the dialog open";
        EXPECT_EQ (saved().processor->getPresetName(), first) << closing << " replaced the sound";
    }
    click (navigator->getNextButton());
    ASSERT_TRUE (showsAt (*title, undimmed, false)) << "no dialog came up";
    key ("Tab");
    key ("Tab");
    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([&first] (const SavedSynth& s) { return s.processor->getPresetName() != first; },
                                    "the next preset, which Return on discard loads"));
    const auto keys = keysGivenToHost();
    for (const auto* name : { "Escape", "Return", "Tab" })
        EXPECT_FALSE (hasKey (keys, name)) << "the dialog's " << name << " reached the host, which got: " << keys;
}

// A menu opened in the editor has a window of its own that takes no focus: its keys come through
// the editor's window while it is open, and are the host's again once it has closed.
TEST_P (KeysInForeignWindow, AMenuOpenedInTheEditorTakesItsKeysUntilItCloses)
{
    auto* cutoff = knobWithPaintedValue ("filterCutoff");
    ASSERT_NE (cutoff, nullptr);
    auto& area = *editor->getChildComponent (0);
    const auto before = shownAt (area);
    const auto [x, y] = onScreen (*cutoff, cutoff->getLocalBounds().getCentre());
    input.click (x, y, 3);
    ASSERT_TRUE (showsAt (area, before, false)) << "no menu came up";
    keysGivenToHost();
    key ("Down");
    key ("Escape");
    const auto keys = keysGivenToHost();
    EXPECT_FALSE (hasKey (keys, "Down")) << "the menu's keys reached the host, which got: " << keys;
    EXPECT_FALSE (hasKey (keys, "Escape")) << "the menu's keys reached the host, which got: " << keys;

    // Closed, the menu leaves the keys to the host.
    moveInto (area);
    EXPECT_TRUE (hostGets ("space")) << "Space never reached the host after the menu closed";
}

INSTANTIATE_TEST_SUITE_P (Hosts, KeysInForeignWindow, ::testing::Values ("", "--keep-focus"), hostName);
} // namespace
} // namespace quarlow::clap_test
