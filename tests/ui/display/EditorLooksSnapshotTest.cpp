// Writes the editor as it looks with values that carry units, a cloned oscillator and the
// settings panel open, the browser's list with the keyboard, at the three scales in the dark and the light look, for a person to look
// at. Runs only with QUARLOW_SNAPSHOT_DIR set (and a display).
#include "EditorOnDesktop.h"
#include "ui/views/BrowseViewImpl.h"

namespace
{
// Sets a few parameters, then walks looks, scales and views in nested loops and writes one PNG per
// combination: 2 looks x 3 scales x 5 views make 30 pictures. All of them come from the one editor
// the fixture opened, so each view first closes and replaces what the view before it left showing.
// No picture is compared with a stored one; a PNG that cannot be written ends the test.
class EditorLooks : public quarlow::test::EditorOnDesktop
{
};

TEST_F (EditorLooks, SnapshotsOfTheHeaderSettingsAndACloneAtEachScaleAndLook)
{
    const char* folder = std::getenv ("QUARLOW_SNAPSHOT_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";
    const juce::File dir (folder);
    dir.createDirectory();

    const auto set = [this] (const char* id, float plain)
    {
        // The host-facing setter takes 0 to 1, so the plain value goes through the parameter's own
        // range first.
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    set ("outputGain", -8.3f);
    set ("glideTime", 0.12f);
    set ("osc1Wave", 4.0f);
    set ("osc1DcwDepth", 0.7f);
    set ("osc2Wave", 0.0f);
    set ("oscRelation", 2.0f);

    struct View
    {
        const char* name;
        quarlow::ui::MainPage page;
        quarlow::ui::Editor::OverlayKind overlay;
    };
    const View views[] = { { "sound-clone", quarlow::ui::pageSound, quarlow::ui::Editor::overlayNone },
                           { "perform", quarlow::ui::pagePerform, quarlow::ui::Editor::overlayNone },
                           { "settings", quarlow::ui::pageSound, quarlow::ui::Editor::overlaySettings },
                           { "browser", quarlow::ui::pageSound, quarlow::ui::Editor::overlayBrowser },
                           { "browser-list-focused", quarlow::ui::pageSound, quarlow::ui::Editor::overlayBrowser } };
    for (const char* look : { "dark", "light" })
    {
        editor->getSettingsPanel().onAppearanceModeChosen (look);
        for (const float scale : { 0.75f, 1.0f, 1.5f })
        {
            editor->setDisplayScale (scale);
            for (const auto& view : views)
            {
                editor->closeSidePanel();
                editor->showPage (view.page);
                if (view.overlay != quarlow::ui::Editor::overlayNone)
                    editor->showOverlay (view.overlay);
                // Both browser views open the same overlay and differ by name alone; this one also
                // gives the result list the focus.
                if (juce::String (view.name) == "browser-list-focused")
                    if (auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor->getOverlayComponent (view.overlay)))
                        browser->getImpl().getResults().grabKeyboardFocus();
                user.settle();
                // The display scale is already part of the editor's size, so the snapshot itself
                // adds no scaling.
                const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
                // Two decimals keep the names uniform, as in "settings-dark-1.00.png".
                auto file = dir.getChildFile (juce::String (view.name) + "-" + look + "-" + juce::String (scale, 2) + ".png");
                // The output stream appends to an existing file, so an earlier run's picture has
                // to go first.
                file.deleteFile();
                juce::FileOutputStream out (file);
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
            }
        }
    }
}
} // namespace
