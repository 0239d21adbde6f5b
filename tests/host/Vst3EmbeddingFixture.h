#pragma once

#include "EditorPlaces.h"
#include "vst3host/EmbeddedEditor.h"
#include "vst3host/HostWindow.h"
#include "vst3host/PluginInstance.h"
#include "vst3host/RunLoop.h"
#include "vst3host/Vst3Module.h"
#include "ui/clap/ServerInput.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlow::vst3_host
{
using host::places::DesignArea;
using host::places::DesignPoint;

// The program's one module and host loop, made before the first test (the host's X error handler
// first) and ended after the last.
Vst3Module& loadedModule();
EventLoop& hostLoop();

// Each test: the host's own display connection, input through the display server, and the
// editor's settings in a folder of the test's own (the editor opens at scale 1 on the Sound page).
class HostedEditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What the editor shows in an area of its design.
    static Picture picture (EmbeddedEditor& editor, DesignArea area);
    // The editor has come up and painted the given area (the header by default).
    ::testing::AssertionResult paints (EmbeddedEditor& editor, DesignArea area = host::places::header);
    // Where a design point of the editor lies on the screen now.
    std::pair<int, int> onScreen (EmbeddedEditor& editor, DesignPoint point) const;
    // A click on a page tab brings its page: most of the page's area changes.
    ::testing::AssertionResult clickChangesThePage (EmbeddedEditor& editor, DesignPoint tab);
    // Hidden and shown again, the editor paints again.
    ::testing::AssertionResult paintsAgainWhenShownAgain (EmbeddedEditor& editor);

    // Whether the system's keyboard focus is inside the plug-in's window.
    bool pluginHoldsTheFocus (EmbeddedEditor& editor) const;

    EventLoop& loop = hostLoop();
    std::unique_ptr<HostDisplay> display;
    clap_test::ServerInput input;
    std::string settingsFolder;
};
} // namespace quarlow::vst3_host
