// Renders every page and overlay of the editor at each checked scale to PNG files:
//
//   quarlow_screenshots [folder] [--view NAME] [--scale S]
//
// folder defaults to ./screenshots; --view and --scale keep only the named view (e.g. "sound",
// "browser") or scale. Run under a display (scripts/with-display.sh). Settings go to a temporary
// folder, so the pictures show the default theme whatever the user chose.
#include "EditorViews.h"
#include "processor/QuarlowAudioProcessor.h"

#include <cstdlib>
#include <iostream>

namespace
{
struct Options
{
    juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    juce::String view;
    float scale = 0.0f;
};

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if ((arg == "--view" || arg == "--scale") && i + 1 < argc)
        {
            const juce::String value (argv[++i]);
            if (arg == "--view")
                options.view = value;
            else
                options.scale = value.getFloatValue();
        }
        else if (! arg.startsWith ("-"))
        {
            options.folder = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        }
        else
        {
            return false;
        }
    }
    return true;
}

int run (const Options& options)
{
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto editor = std::make_unique<quarlow::ui::Editor> (processor);

    int written = 0;
    for (const auto& view : quarlow::tools::allEditorViews (*editor))
    {
        if (options.view.isNotEmpty() && view.name != options.view)
            continue;
        for (float scale : quarlow::tools::checkedScales())
        {
            if (options.scale > 0.0f && ! juce::approximatelyEqual (scale, options.scale))
                continue;
            const auto file = quarlow::tools::writeScreenshot (*editor, view, scale, options.folder);
            if (! file.existsAsFile())
            {
                std::cerr << "could not write " << view.name << " at " << scale << " into "
                          << options.folder.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFullPathName() << "\n";
            ++written;
        }
    }
    editor.reset();
    processor.releaseResources();
    if (written == 0)
    {
        std::cerr << "no view or scale matches\n";
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::cerr << "usage: quarlow_screenshots [folder] [--view NAME] [--scale S]\n";
        return 2;
    }

    const auto settings = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("quarlow-screenshot-settings", {}, false);
    settings.createDirectory();
    ::setenv ("TESSIK_SETTINGS_HOME", settings.getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        status = run (options);
    }
    settings.deleteRecursively();
    return status;
}
