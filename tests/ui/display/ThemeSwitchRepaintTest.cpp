// An open editor switched to each of the twelve built-in looks paints every page and overlay exactly
// as an editor opened in that look does: nothing keeps a colour of the look before. With
// QUARLOW_PNG_DIR set, a view that differs is written there twice, switched and opened.
#include "ui/ScopedEnvironment.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tools/screenshots/EditorViews.h"
#include "ui/BuiltInThemes.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST (EditorThemeSwitch, AnEditorSwitchedToEachLookPaintsAsOneOpenedInIt)
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor switched (processor);
    switched.setDisplayScale (1.0f);
    const auto views = quarlow::tools::allEditorViews (switched);
    // Painted once in the look it opened with, so that whatever it keeps is kept.
    for (const auto& view : views)
    {
        quarlow::tools::showView (switched, view);
        quarlow::tools::renderEditor (switched);
    }

    auto& panel = switched.getSettingsPanel();
    for (const char* mode : { "light", "dark" })
        for (const auto& theme : quarlow::ui::builtInThemes)
        {
            panel.onAppearanceModeChosen (mode);
            panel.onThemeChosen (theme.id);
            QuarlowAudioProcessor freshProcessor;
            quarlow::ui::Editor opened (freshProcessor);
            opened.setDisplayScale (1.0f);
            ASSERT_EQ (opened.getAppearance().themeName, theme.id);
            for (const auto& view : views)
            {
                quarlow::tools::showView (switched, view);
                quarlow::tools::showView (opened, view);
                const auto a = quarlow::tools::renderEditor (switched), b = quarlow::tools::renderEditor (opened);
                const int apart = pixelsApart (a, b);
                EXPECT_EQ (apart, 0) << theme.id << " " << mode << " " << view.name;
                if (const auto* pngFolder = std::getenv ("QUARLOW_PNG_DIR"); pngFolder != nullptr && apart > 0)
                    for (const auto& [image, kind] : { std::pair { a, "switched" }, std::pair { b, "opened" } })
                        writePicture (image, juce::File (pngFolder).getChildFile (juce::String (theme.id) + "-" + mode + "-" + view.name + "-" + kind + ".png"));
            }
        }
}
} // namespace
