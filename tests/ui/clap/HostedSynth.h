#pragma once

// The synth as a CLAP host holds it, with the wrapper built into the test program so that the
// test can reach the processor and its editor, and a top-level test window standing in for the
// host's window.
#include "clap/ClapJuceWrapper.h"
#include "clap/PluginUnderTest.h"
#include "clap/TestHost.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h>
#include <memory>
#include <utility>

namespace quarlow::clap_test
{
using quarlow::test::hasDisplay;

inline HostOptions windowHostOptions()
{
    HostOptions options;
    options.gui = true;
    options.contextMenu = true;
    return options;
}

// The host's own window, on the desktop: its native handle is the X window the plug-in embeds in.
class HostWindow : public juce::Component
{
public:
    HostWindow()
    {
        setOpaque (true);
        setSize (1400, 950);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeFromDesktop(); }

    clap_window_t clapWindow() const
    {
        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = static_cast<clap_xwnd> (reinterpret_cast<juce::pointer_sized_uint> (getWindowHandle()));
        return window;
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

// A settings folder of one's own for as long as it lives: an editor opens at the stored scale
// and page, and one test's window must not open the next one's at another size.
class OwnSettingsFolder
{
public:
    OwnSettingsFolder()
        : previous (juce::SystemStats::getEnvironmentVariable ("TESSIK_SETTINGS_HOME", {})),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow-clap-settings", {}, false))
    {
        folder.createDirectory();
        ::setenv ("TESSIK_SETTINGS_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~OwnSettingsFolder()
    {
        ::setenv ("TESSIK_SETTINGS_HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

private:
    juce::String previous;
    juce::File folder;
};

struct HostedSynth
{
    explicit HostedSynth (HostOptions options = windowHostOptions()) : host (options)
    {
        auto owned = std::make_unique<QuarlowAudioProcessor>();
        processor = owned.get();
        auto* wrapper = new ClapJuceWrapper (host.host(), std::move (owned));
        plugin = std::make_unique<PluginUnderTest> (wrapper->clapPlugin(), host);
        plugin->init();
        gui = plugin->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    }

    bool create() { return gui->create (plugin->plugin, CLAP_WINDOW_API_X11, false); }

    bool createAndParent (HostWindow& window)
    {
        const auto clapWindow = window.clapWindow();
        return create() && gui->set_parent (plugin->plugin, &clapWindow);
    }

    std::pair<std::uint32_t, std::uint32_t> size() const
    {
        std::uint32_t width = 0, height = 0;
        if (! gui->get_size (plugin->plugin, &width, &height))
            return { 0, 0 };
        return { width, height };
    }

    juce::AudioProcessorEditor* editor() const { return processor->getActiveEditor(); }
    // The plug-in's window: the component that holds the editor.
    juce::Component* pluginWindow() const { return editor() != nullptr ? editor()->getParentComponent() : nullptr; }

    juce::AudioProcessorParameter* parameter (const juce::String& id) const
    {
        for (auto* candidate : processor->getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
                if (withId->getParameterID() == id)
                    return candidate;
        return nullptr;
    }

    OwnSettingsFolder settingsFolder;
    TestHost host;
    QuarlowAudioProcessor* processor = nullptr;
    std::unique_ptr<PluginUnderTest> plugin;
    const clap_plugin_gui_t* gui = nullptr;
};

using Size = std::pair<std::uint32_t, std::uint32_t>;

// Tests of a window on the screen: skipped without a display.
class OnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
    }
};
} // namespace quarlow::clap_test
