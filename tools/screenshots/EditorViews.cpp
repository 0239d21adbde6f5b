/*
 * Lists the editor's views, puts an editor into one of them and writes its picture as a PNG.
 * allEditorViews asks the editor which overlays it has, so the editor must exist first; the names
 * it gives become file names in writeScreenshot. One editor can show many views in turn, so
 * showView starts by clearing what an earlier one may have left.
 */
#include "EditorViews.h"

#include "ui/LearningCatalogue.h"
#include "ui/views/WorkspacePages.h"

namespace quarlow::tools
{
std::vector<EditorView> allEditorViews (const ui::Editor& editor)
{
    std::vector<EditorView> views;
    for (int page = 0; page < ui::mainPageCount; ++page)
    {
        const auto mainPage = static_cast<ui::MainPage> (page);
        views.push_back ({ ui::views::pageDisplayName (mainPage).toLowerCase(), mainPage, ui::Editor::overlayNone });
    }
    const std::pair<ui::Editor::OverlayKind, const char*> overlays[] = {
        { ui::Editor::overlayBrowser, "browser" },
        { ui::Editor::overlaySettings, "settings" },
        { ui::Editor::overlayHelp, "help" },
    };
    for (const auto& [kind, name] : overlays)
        if (editor.getOverlayComponent (kind) != nullptr)
            views.push_back ({ name, ui::pageSound, kind });
    views.push_back ({ "coach", ui::pageSound, ui::Editor::overlayNone, true });
    return views;
}

const std::vector<float>& checkedScales()
{
    static const std::vector<float> scales { 0.75f, 1.0f, 1.5f };
    return scales;
}

void showView (ui::Editor& editor, const EditorView& view)
{
    // A coach left from an earlier view would otherwise show in this picture.
    if (editor.getActiveTutorialId().isNotEmpty())
        editor.dismissCoach (false);
    editor.closeSidePanel();
    editor.showPage (view.page);
    if (view.overlay != ui::Editor::overlayNone)
        editor.showOverlay (view.overlay);
    if (view.coach)
        editor.startGuidedTutorial (learning::guidedTutorialId);
}

juce::Image renderEditor (ui::Editor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

juce::File writeScreenshot (ui::Editor& editor, const EditorView& view, float scale, const juce::File& folder)
{
    editor.setDisplayScale (scale);
    showView (editor, view);
    const auto image = renderEditor (editor);

    folder.createDirectory();
    // Two decimals: "sound" at 1.5 becomes sound-1.50.png.
    const auto file = folder.getChildFile (view.name + "-" + juce::String (scale, 2) + ".png");
    // FileOutputStream appends to an existing file, so without this a new picture would land
    // behind the old one's bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return {};
    return file;
}
} // namespace quarlow::tools
