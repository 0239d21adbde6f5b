// A sound whose names hold control and bidirectional characters (its macro names, its name, a
// user preset file's name and tags) and a theme file named with them, in an editor on a real
// window: every place that draws one shows it on one line, without boxes, and the sound keeps
// the names as they came. With QUARLOW_SNAPSHOT_DIR set it also writes the pictures, for a
// person to look at.
#include "EditorOnDesktop.h"
#include "tessik/widgets/Toast.h"
#include "ui/DrawnText.h"
#include "ui/GlyphCoverage.h"
#include "ui/ComponentSearch.h"
#include "ui/views/BrowseViewImpl.h"
#include "ui/views/MacroPerformanceCard.h"
#include "ui/WorkflowActions.h"

namespace
{
using quarlow::test::drawsOnOneLine;
using quarlow::test::pumpMessagesUntil;

juce::String ch (juce::juce_wchar c)
{
    return juce::String::charToString (c);
}

class HostileNamesOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    void snapshot (const juce::String& name)
    {
        const char* dir = std::getenv ("QUARLOW_SNAPSHOT_DIR");
        if (dir == nullptr)
            return;
        user.settle();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        auto file = juce::File (dir).getChildFile ("hostile-names-" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
};

TEST_F (HostileNamesOnScreen, MacroPresetAndThemeNamesShowOnOneLineWithoutBoxes)
{
    const juce::String macroNames[4] = { "G\tR\nO" + ch (0x01) + "W" + ch (0x7f), "MO" + ch (0x202e) + "TION", "WEIGHT\r\n", "AIR" + ch (0x2028) + "TOP" };
    const juce::String shownMacroNames[4] = { "G R OW", "MOTION", "WEIGHT", "AIR TOP" };
    for (int m = 0; m < 4; ++m)
        processor.setMacroName (m, macroNames[m]);

    // The sound saved as a user preset whose name, file and tags come from elsewhere.
    const auto presetName = "Acid" + ch (0x202e) + "Bass\tLine";
    auto folder = quarlow::ui::WorkflowActions::userPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    auto xml = processor.createPresetXml();
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("displayName", presetName);
    xml->setAttribute ("tags", "dub" + ch (0x01) + "deep, night" + ch (0x202e) + "owl");
    const auto file = folder.getChildFile ("hostile.xml");
    ASSERT_TRUE (xml->writeTo (file));
    processor.setPresetNameAndSource (presetName, "user:" + file.getFullPathName());

    editor->showPage (quarlow::ui::pagePerform);
    const auto cards = quarlow::test::findAll<quarlow::ui::widgets::MacroPerformanceCard> (*editor);
    ASSERT_EQ (cards.size(), 4u);
    for (int m = 0; m < 4; ++m)
    {
        SCOPED_TRACE (macroNames[m].quoted());
        auto& label = cards[(size_t) m]->getNameLabel();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return label.getText() == shownMacroNames[m]; }, 10000)) << label.getText().quoted();
        EXPECT_TRUE (drawsOnOneLine (label.getText()));
        EXPECT_EQ (processor.getMacroName (m), macroNames[m]);
    }
    snapshot ("perform");

    editor->showOverlay (quarlow::ui::Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor->getOverlayComponent (quarlow::ui::Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    browser->refreshPresets();
    auto& impl = browser->getImpl();
    auto& model = impl.getModel();
    for (size_t i = 0; i < model.categories().size(); ++i)
        if (model.categories()[i].label == "USER")
            impl.getRail().onSelect ((int) i);
    const auto& results = model.results();
    int index = -1;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i]->displayName == presetName)
            index = (int) i;
    ASSERT_GE (index, 0) << "the user preset listed";
    impl.getResults().select (index);
    const auto& detail = impl.getDetail().getDetail();
    for (int m = 0; m < 4; ++m)
    {
        EXPECT_TRUE (drawsOnOneLine (detail.macros[(size_t) m].name)) << detail.macros[(size_t) m].name.quoted();
        EXPECT_EQ (detail.macros[(size_t) m].name, shownMacroNames[m]);
    }
    for (const auto& chip : detail.chips)
        EXPECT_TRUE (drawsOnOneLine (chip)) << chip.quoted();
    snapshot ("browser");

    editor->closeSidePanel();
    editor->showPage (quarlow::ui::pageSound);
    // The name a theme file gives its toast is the file's.
    const auto themeFileStem = "a\tb\nc" + ch (0x01) + "d" + ch (0x01) + "e";
    editor->applyThemeJson (R"({"bg":{"ground":"#101418"}})", themeFileStem);
    const auto toasts = quarlow::test::findAll<tessik::widgets::Toast> (*editor);
    ASSERT_FALSE (toasts.empty());
    EXPECT_EQ (toasts.back()->getText(), "Theme applied: a b cde");
    snapshot ("theme-toast");
}

// A macro name being edited on the Perform page: a name copied from elsewhere with tabs, line
// ends, controls and a direction override, pasted with Ctrl+V into the field a click opened,
// shows there on one line and without boxes; Return stores the text the field showed. In the dark
// and the light look (pictures with QUARLOW_SNAPSHOT_DIR set).
TEST_F (HostileNamesOnScreen, AMacroNameBeingEditedShowsNoBoxes)
{
    editor->showPage (quarlow::ui::pagePerform);
    const auto cards = quarlow::test::findAll<quarlow::ui::widgets::MacroPerformanceCard> (*editor);
    ASSERT_EQ (cards.size(), 4u);
    auto& label = cards[1]->getNameLabel();
    for (const char* look : { "dark", "light" })
    {
        SCOPED_TRACE (look);
        editor->getSettingsPanel().onAppearanceModeChosen (look);
        processor.setMacroName (1, "Mo" + ch (0x202e) + "tion");
        ASSERT_TRUE (pumpMessagesUntil ([&] { return label.getText() == "Motion"; }));

        user.click (label);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return label.getCurrentTextEditor() != nullptr; })) << "a click opens the name for editing";
        ASSERT_TRUE (quarlow::test::DisplayServerInput::keysReach (
            [&] { return label.getCurrentTextEditor() != nullptr && label.getCurrentTextEditor()->hasKeyboardFocus (false); }));
        auto* field = label.getCurrentTextEditor();
        juce::SystemClipboard::copyTextToClipboard ("\tWob" + ch (0x202e) + "ble" + ch (0x01) + "\r\n" + ch (0x2066) + "Bass" + ch (0x7f));
        user.key ('v', juce::ModifierKeys::ctrlModifier);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return field->getText().contains ("Bass"); })) << field->getText().quoted();
        EXPECT_EQ (field->getText(), " Wobble Bass") << "the pasted text replaced the selected name";
        EXPECT_TRUE (drawsOnOneLine (field->getText())) << field->getText().quoted();
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (field->getFont().getTypefacePtr(), field->getText()), juce::StringArray());
        snapshot (juce::String ("macro-name-editing-") + look);

        user.key (juce::KeyPress::returnKey);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return label.getCurrentTextEditor() == nullptr; }));
        EXPECT_EQ (processor.getMacroName (1), "Wobble Bass");
    }
}
} // namespace
