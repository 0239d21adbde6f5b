// Another plug-in's preset in the user folder, the way a user meets it in the editor's browser:
// listed as unavailable with its reason, and every try to load it says why nothing loaded. A file
// listed as a sound that another program has since overwritten is refused at its load, and told.
// With QUARLOW_PNG_DIR set, the browser is written there as a picture in the dark and the light
// look. Skipped without $DISPLAY.
#include "EditorOnDesktop.h"
#include "tessik/widgets/Toast.h"
#include "ui/ComponentSearch.h"
#include "ui/views/BrowseViewImpl.h"
#include "ui/views/UserPresetFiles.h"
#include "ui/WorkflowActions.h"

#include <cstdlib>

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;
using quarlow::ui::views::BrowseView;

// A preset of another synth built on the same framework: the same root, none of this synth's ids.
constexpr const char* otherSynthsPreset = R"(<?xml version="1.0" encoding="UTF-8"?>
<PARAMS displayName="Zzyzx Lead"><PARAM id="osc_wave" value="2"/><PARAM id="lpf_freq" value="800"/><PARAM id="lfo_rate" value="4"/></PARAMS>)";

class ForeignPresetOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    BrowseView& browser() { return *quarlow::test::findAll<BrowseView> (*editor).front(); }
    BrowseView::Impl& impl() { return browser().getImpl(); }

    int toastsSaying (const juce::String& text)
    {
        int count = 0;
        for (auto* toast : quarlow::test::findAll<tessik::widgets::Toast> (browser()))
            if (toast->getText() == text && browser().getLocalBounds().contains (toast->getBounds()))
                ++count;
        return count;
    }

    // Types into the browser's search field, as the user does once the browser is open.
    void search (const juce::String& text)
    {
        auto* field = &impl().getSearchField();
        user.click (*field);
        ASSERT_TRUE (DisplayServerInput::keysReach ([field] { return field->hasKeyboardFocus (false); }));
        user.key ('a', juce::ModifierKeys::ctrlModifier);
        user.key (juce::KeyPress::backspaceKey);
        user.type (text);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return impl().getModel().getSearchText() == text; }));
    }

    void writePicture (const juce::String& name)
    {
        const auto* folder = std::getenv ("QUARLOW_PNG_DIR");
        if (folder == nullptr)
            return;
        // Once every toast has faded in.
        pumpMessagesUntil ([this]
        {
            for (auto* toast : quarlow::test::findAll<tessik::widgets::Toast> (browser()))
                if (toast->getAlpha() < 1.0f)
                    return false;
            return true;
        });
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        juce::FileOutputStream out (juce::File (folder).getChildFile (name + ".png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
};
} // namespace

TEST_F (ForeignPresetOnScreen, AnotherPluginsPresetIsListedUnavailableWithItsReasonAndEveryLoadOfItIsTold)
{
    const auto folder = quarlow::ui::WorkflowActions::userPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto soundBefore = processor.getPresetSource();
    const auto nameBefore = processor.getPresetName();

    for (const char* mode : { "dark", "light" })
    {
        SCOPED_TRACE (mode);
        editor->getSettingsPanel().onAppearanceModeChosen (mode);
        ASSERT_TRUE (folder.getChildFile ("Zzyzx Lead.xml").replaceWithText (otherSynthsPreset));
        auto mine = processor.createPresetXml();
        mine->setAttribute ("displayName", "Qwerty Mine");
        ASSERT_TRUE (mine->writeTo (folder.getChildFile ("Qwerty Mine.xml")));

        editor->showOverlay (quarlow::ui::Editor::overlayBrowser);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return browser().isShowing() && impl().getModel().userPresets().size() == 2; }))
            << "the user folder never listed";

        // Listed, unavailable, with its reason in the list and in the detail.
        search ("zzyzx");
        ASSERT_EQ (impl().getModel().results().size(), 1u);
        const auto* entry = impl().getModel().results()[0];
        EXPECT_FALSE (entry->available);
        EXPECT_EQ (entry->description, quarlow::ui::views::foreignPresetFileReason);
        auto& detail = impl().getDetail();
        EXPECT_EQ (detail.getDetail().chips.back(), "UNAVAILABLE");
        EXPECT_FALSE (detail.getLoadButton().isEnabled());
        EXPECT_EQ (detail.getLoadButton().getTooltip(), "This preset file is unavailable.");

        // A double-click on its row, then Return in the search field: each says why nothing loads.
        user.doubleClick (impl().getResults(), { impl().getResults().getWidth() / 2.0f, 88.0f + 38.0f });
        EXPECT_TRUE (pumpMessagesUntil ([this] { return toastsSaying ("This preset file is unavailable.") == 1; })) << "double-click";
        search ("zzyzx");
        user.key (juce::KeyPress::returnKey);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return toastsSaying ("This preset file is unavailable.") == 2; })) << "Return";
        EXPECT_EQ (processor.getPresetSource(), soundBefore);
        EXPECT_EQ (processor.getPresetName(), nameBefore);
        EXPECT_TRUE (browser().isShowing()) << "the browser stays, showing the reason";
        writePicture (juce::String ("browser-foreign-preset-") + mode);

        // Listed as a sound, overwritten by another plug-in since: LOAD CANDIDATE is refused and told.
        search ("qwerty");
        ASSERT_EQ (impl().getModel().results().size(), 1u);
        ASSERT_TRUE (impl().getModel().results()[0]->available);
        ASSERT_TRUE (folder.getChildFile ("Qwerty Mine.xml").replaceWithText (otherSynthsPreset));
        ASSERT_TRUE (detail.getLoadButton().isEnabled());
        user.click (detail.getLoadButton());
        EXPECT_TRUE (pumpMessagesUntil ([this] { return toastsSaying ("Not a Quarlow preset") == 1; })) << "LOAD CANDIDATE";
        EXPECT_EQ (processor.getPresetSource(), soundBefore);
        EXPECT_EQ (processor.getPresetName(), nameBefore);
        EXPECT_TRUE (browser().isShowing());

        editor->showOverlay (quarlow::ui::Editor::overlayNone);
        for (auto* toast : quarlow::test::findAll<tessik::widgets::Toast> (browser()))
            delete toast;
    }
}
