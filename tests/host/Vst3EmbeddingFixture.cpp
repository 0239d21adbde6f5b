/*
 * Sets up the host side that the editor tests share and answers their questions about what an
 * editor shows. A global test environment makes the event loop and loads the module once per run;
 * each test then gets its own display connection and settings folder. The checks work from outside
 * the plug-in, by comparing pictures of its window and sending clicks to screen positions, and
 * wait by running the host's loop until a condition holds.
 */
#include "Vst3EmbeddingFixture.h"

#include "vst3host/ExitOnXError.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace quarlow::vst3_host
{
namespace
{
std::unique_ptr<EventLoop> theLoop;
std::unique_ptr<Vst3Module> theModule;

class HostProcess final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A host's handler is in place before any plug-in loads.
        endProcessOnXError();
        theLoop = std::make_unique<EventLoop>();
        theModule = std::make_unique<Vst3Module> (QUARLOW_VST3_BINARY);
    }

    void TearDown() override
    {
        // The reverse of the set-up: the module goes while the loop still exists.
        theModule.reset();
        theLoop.reset();
    }
};

// Registered while statics are initialised, before main runs the tests. GoogleTest owns the
// environment and deletes it; the pointer exists only so that the call has a place at namespace
// scope.
const auto* const hostProcess = ::testing::AddGlobalTestEnvironment (new HostProcess());
} // namespace

Vst3Module& loadedModule() { return *theModule; }
// Valid only between the environment's set-up and tear-down. The fixture binds its loop reference
// when a test object is constructed, which falls inside that span.
EventLoop& hostLoop() { return *theLoop; }

void HostedEditorTest::SetUp()
{
    if (std::getenv ("DISPLAY") == nullptr || ! input.isAvailable())
        GTEST_SKIP() << "needs a display with the test extension";
    ASSERT_TRUE (loadedModule().isLoaded()) << loadedModule().failure();
    std::string folder = (std::filesystem::temp_directory_path() / "quarlow-vst3-host-XXXXXX").string();
    ASSERT_NE (::mkdtemp (folder.data()), nullptr);
    // Stored only once mkdtemp has made the folder and written its real name over the X's, so that
    // tear-down never removes a folder this test did not create.
    settingsFolder = folder;
    ::setenv ("TESSIK_SETTINGS_HOME", settingsFolder.c_str(), 1);
    display = std::make_unique<HostDisplay> (loop);
    ASSERT_TRUE (display->isOpen());
}

void HostedEditorTest::TearDown()
{
    display.reset();
    // GoogleTest tears down after a skipped or failed set-up too, when there may be no folder.
    if (! settingsFolder.empty())
        std::filesystem::remove_all (settingsFolder);
}

std::pair<int, int> HostedEditorTest::onScreen (EmbeddedEditor& editor, DesignPoint point) const
{
    const auto [x, y] = input.screenOrigin (editor.window().pluginWindow());
    return { x + point.x, y + point.y };
}

Picture HostedEditorTest::picture (EmbeddedEditor& editor, DesignArea area)
{
    return editor.window().pluginPicture (area.x, area.y, area.width, area.height);
}

::testing::AssertionResult HostedEditorTest::paints (EmbeddedEditor& editor, DesignArea area)
{
    if (! editor.isOpen())
        return ::testing::AssertionFailure() << editor.failure();
    if (loop.runUntil ([&] { return picture (editor, area).showsDetail(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the editor never painted";
}

::testing::AssertionResult HostedEditorTest::clickChangesThePage (EmbeddedEditor& editor, DesignPoint tab)
{
    const auto page = [&] { return picture (editor, host::places::page); };
    loop.catchUp();
    const auto before = page();
    if (before.pixels.empty())
        return ::testing::AssertionFailure() << "the editor's window is not showing";
    const auto [x, y] = onScreen (editor, tab);
    input.click (x, y);
    // Another page: far more than a highlight or a caret changes, and painted to the end (a busy
    // machine paints it in parts), so that the next click starts from the whole of it.
    auto last = before;
    if (loop.runUntil ([&]
                       {
                           const auto now = page();
                           // Needs two looks at least. If the first already differs from the old
                           // page by 0.5, it differs as much from the last picture, which is still
                           // the old page; only a second, identical look ends the wait.
                           const bool whole = now.differenceFrom (before) > 0.2 && now.differenceFrom (last) == 0.0;
                           last = now;
                           loop.catchUp();
                           return whole;
                       }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the click on the tab at " << tab.x << ", " << tab.y << " brought no other page";
}

::testing::AssertionResult HostedEditorTest::paintsAgainWhenShownAgain (EmbeddedEditor& editor)
{
    auto& window = editor.window();
    window.hide();
    if (! loop.runUntil ([&] { return ! window.isMapped(); }))
        return ::testing::AssertionFailure() << "the host's window never went";
    window.show();
    if (! loop.runUntil ([&] { return window.isMapped(); }))
        return ::testing::AssertionFailure() << "the host's window never came back";
    return paints (editor, host::places::page);
}

bool HostedEditorTest::pluginHoldsTheFocus (EmbeddedEditor& editor) const
{
    const auto plugin = editor.window().pluginWindow();
    // An id of 0 stands for no plug-in window and answers false before the display is asked.
    return plugin != 0 && display->isInside (display->focusWindow(), plugin);
}
} // namespace quarlow::vst3_host
