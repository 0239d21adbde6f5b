// The editor of the built module inside a window that another program owns: a host process of its
// own (tests/embedding/ClapEmbeddingHost.cpp) embeds it in a plain X window, and the mouse and keys
// come from the display server, as a person's would. What the user typed is read back from the
// state the host saves. A reference editor in this program, at the same size, tells where things
// are on the screen.
#include "EditorInForeignWindow.h"
#include "ui/views/BrowserSearchField.h"
#include "ui/views/MacroPerformanceCard.h"
#include "tessik/widgets/PresetNavigator.h"

namespace quarlow::clap_test
{
namespace
{
TEST_P (EditorInForeignWindow, TypingRenamesAMacroAndEscapeLeavesTheName)
{
    auto* performTab = test::findButton (*editor, "Perform");
    ASSERT_NE (performTab, nullptr);
    editor->showPage (ui::pagePerform);
    auto* card = findShowing<ui::widgets::MacroPerformanceCard> (*editor, [] (auto& c) { return c.getNameLabel().getText() == "GROW"; });
    ASSERT_NE (card, nullptr);
    const auto beforePage = shownAt (card->getNameLabel());
    click (*performTab);
    ASSERT_TRUE (showsAt (card->getNameLabel(), beforePage, false)) << "the Perform page never showed";

    ASSERT_TRUE (clickOpeningField (card->getNameLabel()));
    type ("THUMPX");
    key ("BackSpace");
    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return s.processor->getMacroName (0) == "THUMP"; }, "the typed name"));

    // Escape gives the field up; the click away afterwards would have committed it otherwise.
    ASSERT_TRUE (clickOpeningField (card->getNameLabel()));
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

    editor->showOverlay (ui::Editor::overlayBrowser);
    auto* search = findShowing<ui::views::SearchEditor> (*editor, [] (auto&) { return true; });
    ASSERT_NE (search, nullptr);
    // The browser opens with its search field taking the keys; the click into it keeps them there.
    const auto beforeBrowser = shownAt (*search);
    click (navigator->getBrowseButton());
    ASSERT_TRUE (showsAt (*search, beforeBrowser, false)) << "the browser never opened";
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
    auto* knob = knobWithPaintedValue ("filterCutoff");
    ASSERT_NE (knob, nullptr) << "the host's editor never painted the cutoff's value";
    ASSERT_TRUE (doubleClickOpeningField (*knob, knob->getValueTextBounds()));
    type ("1000");
    key ("Return");
    EXPECT_TRUE (savedStateComesTo ([] (const SavedSynth& s) { return std::abs (s.value ("filterCutoff") - 1000.0f) < 1.0f; },
                                    "the typed cutoff"));

    ASSERT_TRUE (doubleClickOpeningField (*knob, knob->getValueTextBounds()));
    type ("50");
    key ("Escape");
    clickAway();
    EXPECT_NEAR (saved().value ("filterCutoff"), 1000.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorInForeignWindow, ::testing::Values ("", "--keep-focus"), hostName);
} // namespace
} // namespace quarlow::clap_test
