// Renders every page and overlay of the editor at each checked scale to PNG files:
//
//   quarlow_screenshots [folder] [--view NAME] [--scale S] [--theme NAME] [--mode dark|light]
//
// folder defaults to ./screenshots; --view and --scale keep only the named view (e.g. "sound",
// "browser") or scale. --theme picks a built-in theme by the name the settings file stores as
// "themeName" (dark, candyShell, phaseMatrix, puttyTerminal, graphiteBloom, vorneBox) and --mode its
// variant; without them the pictures show the dark variant of "dark". Run under a display
// (scripts/with-display.sh). Settings go to a temporary folder, so the user's own choices never
// show.
#include "EditorViews.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/settings/SettingsFile.h"
#include "ui/themes/BuiltInThemes.h"

#include <cstdlib>
#include <iostream>

namespace
{
struct Options
{
    juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    juce::String view;
    float scale = 0.0f;
    juce::String theme { "dark" };
    juce::String mode { "dark" };
};

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if ((arg == "--view" || arg == "--scale" || arg == "--theme" || arg == "--mode") && i + 1 < argc)
        {
            const juce::String value (argv[++i]);
            if (arg == "--view")
                options.view = value;
            else if (arg == "--scale")
                options.scale = value.getFloatValue();
            else if (arg == "--theme")
                options.theme = value;
            else
                options.mode = value;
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
    return quarlow::ui::findBuiltInTheme (options.theme) != nullptr && (options.mode == "dark" || options.mode == "light");
}

// The editor opens with the look that the settings name, as it does for a user.
void storeLook (const Options& options)
{
    auto settings = quarlow::ui::openSettingsFile ("Quarlow", "settings");
    settings->setValue ("themeName", options.theme);
    settings->setValue ("appearanceMode", options.mode);
    settings->saveIfNeeded();
}

int run (const Options& options)
{
    storeLook (options);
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
        std::cerr << "usage: quarlow_screenshots [folder] [--view NAME] [--scale S] [--theme NAME] [--mode dark|light]\n"
                  << "themes:";
        for (const auto& theme : quarlow::ui::builtInThemes)
            std::cerr << " " << theme.id;
        std::cerr << "\n";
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
