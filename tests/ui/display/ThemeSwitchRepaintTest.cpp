// An open editor switched to each of the twelve built-in looks paints every page and overlay exactly
// as an editor opened in that look does: nothing keeps a colour of the look before. With
// QUARLOW_PNG_DIR set, a view that differs is written there twice, switched and opened.
#include "processor/QuarlowAudioProcessor.h"
#include "tools/screenshots/EditorViews.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/ScopedEnvironment.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
int pixelsApart (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            if (std::abs (p.getRed() - q.getRed()) > 2 || std::abs (p.getGreen() - q.getGreen()) > 2 || std::abs (p.getBlue() - q.getBlue()) > 2)
                ++count;
        }
    return count;
}

void writePicture (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

using Preparation = std::function<void (QuarlowAudioProcessor&)>;

// Every view of the switched editor against an editor opened in the look of the moment, with a
// processor prepared as the switched one's. The switched editor is painted first: opening another
// editor makes every open one take the look again, which would hide what a switch missed.
void expectEveryViewPaintsAsOpened (quarlow::ui::Editor& switched, const std::vector<quarlow::tools::EditorView>& views,
                                    const char* themeId, const juce::String& look, const Preparation& prepare)
{
    std::vector<juce::Image> shown;
    for (const auto& view : views)
    {
        quarlow::tools::showView (switched, view);
        shown.push_back (quarlow::tools::renderEditor (switched));
    }

    QuarlowAudioProcessor freshProcessor;
    prepare (freshProcessor);
    quarlow::ui::Editor opened (freshProcessor);
    opened.setDisplayScale (1.0f);
    ASSERT_EQ (opened.getAppearance().themeName, themeId) << look;
    for (size_t i = 0; i < views.size(); ++i)
    {
        quarlow::tools::showView (opened, views[i]);
        const auto& a = shown[i];
        const auto b = quarlow::tools::renderEditor (opened);
        const int apart = pixelsApart (a, b);
        EXPECT_EQ (apart, 0) << look << " " << views[i].name;
        if (const auto* pngFolder = std::getenv ("QUARLOW_PNG_DIR"); pngFolder != nullptr && apart > 0)
            for (const auto& [image, kind] : { std::pair { a, "switched" }, std::pair { b, "opened" } })
                writePicture (image, juce::File (pngFolder).getChildFile ((look + "-" + views[i].name + "-" + kind + ".png").replaceCharacter (' ', '-')));
    }
}

// Painted once in the look it opened with, so that whatever it keeps is kept.
void paintEveryViewOnce (quarlow::ui::Editor& editor, const std::vector<quarlow::tools::EditorView>& views)
{
    for (const auto& view : views)
    {
        quarlow::tools::showView (editor, view);
        quarlow::tools::renderEditor (editor);
    }
}

TEST (EditorThemeSwitch, AnEditorSwitchedToEachLookPaintsAsOneOpenedInIt)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor switched (processor);
    switched.setDisplayScale (1.0f);
    const auto views = quarlow::tools::allEditorViews (switched);
    paintEveryViewOnce (switched, views);

    auto& panel = switched.getSettingsPanel();
    for (const char* mode : { "light", "dark" })
        for (const auto& theme : quarlow::ui::builtInThemes)
        {
            panel.onAppearanceModeChosen (mode);
            panel.onThemeChosen (theme.id);
            expectEveryViewPaintsAsOpened (switched, views, theme.id, juce::String (theme.id) + " " + mode, [] (QuarlowAudioProcessor&) {});
        }
}

// The look picked in another editor, this one only following, with routes from four sources: its
// routing rows, slot inspector, knob dots, source chips and the footer's readout paint in every
// new look as in an editor opened in it.
TEST (EditorThemeSwitch, AnEditorFollowingAnotherPaintsItsSourcesAsOneOpenedInTheLook)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    const Preparation routeFourSources = [] (QuarlowAudioProcessor& p)
    {
        for (int source : { 1, 5, 6, 13 })
            ASSERT_TRUE (quarlow::ui::matrix::assignRoute (p, source, 2));
    };
    QuarlowAudioProcessor leaderProcessor, followerProcessor;
    quarlow::ui::Editor leader (leaderProcessor);
    routeFourSources (followerProcessor);
    quarlow::ui::Editor follower (followerProcessor);
    follower.setDisplayScale (1.0f);
    const auto views = quarlow::tools::allEditorViews (follower);
    paintEveryViewOnce (follower, views);

    auto& panel = leader.getSettingsPanel();
    for (const char* mode : { "dark", "light" })
        for (const auto& theme : quarlow::ui::builtInThemes)
        {
            panel.onAppearanceModeChosen (mode);
            panel.onThemeChosen (theme.id);
            expectEveryViewPaintsAsOpened (follower, views, theme.id, juce::String (theme.id) + " " + mode + " followed", routeFourSources);
        }
}
} // namespace
