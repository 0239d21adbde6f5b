// The built module's editors inside windows of a host's own that is no framework program
// (tests/host/vst3host): the module loaded with dlopen, instances made from its factory, views
// attached into plain X windows by their ids, the plug-in's descriptors served by the host's run
// loop on the test's thread, and a host X error handler that ends the process on any error. Input
// comes through the display server, or through the plug-in API's keys as Ardour passes them.
#include "Vst3TypedValueFixture.h"

#include <memory>
#include <string>
#include <tuple>

namespace quarlow::vst3_host
{
namespace
{
using Steinberg::IPtr;
namespace places = host::places;

// How a host hands its views a run loop: one object for all (Ardour), or one for each view's
// window, which goes with the window.
enum class RunLoops
{
    oneForAll,
    onePerView
};
// How the second editor goes: its window closed (the view removed, then its frame cleared), its
// frame cleared before the view is removed, or its whole instance removed with it (the track).
enum class Removal
{
    editorClosed,
    frameClearedFirst,
    instanceRemoved
};

class EditorRemoval : public HostedEditorTest, public ::testing::WithParamInterface<std::tuple<RunLoops, Removal>>
{
protected:
    IPtr<HostRunLoop> runLoopForAView()
    {
        if (std::get<0> (GetParam()) == RunLoops::onePerView)
            return IPtr<HostRunLoop> (new HostRunLoop (loop), false);
        if (sharedRunLoop == nullptr)
            sharedRunLoop = IPtr<HostRunLoop> (new HostRunLoop (loop), false);
        return sharedRunLoop;
    }

    IPtr<HostRunLoop> sharedRunLoop;
};

TEST_P (EditorRemoval, TheOtherEditorKeepsPaintingAndTakingClicks)
{
    const auto [runLoops, removal] = GetParam();
    PluginInstance first (loadedModule()), second (loadedModule());
    ASSERT_TRUE (first.isReady()) << first.failure();
    ASSERT_TRUE (second.isReady()) << second.failure();

    EmbeddedEditor firstEditor (first, *display, loop, runLoopForAView());
    ASSERT_TRUE (paints (firstEditor));
    auto secondRunLoop = runLoopForAView();
    auto secondEditor = std::make_unique<EmbeddedEditor> (second, *display, loop, secondRunLoop);
    ASSERT_TRUE (paints (*secondEditor));

    secondEditor->close (removal == Removal::frameClearedFirst ? EmbeddedEditor::Closing::frameClearedFirst
                                                               : EmbeddedEditor::Closing::viewRemovedFirst);
    secondEditor.reset();
    if (runLoops == RunLoops::onePerView)
    {
        // Its window gone, the host serves that loop no more; the view gave back what it held of it.
        secondRunLoop->close();
        EXPECT_EQ (secondRunLoop->referenceCount(), 1u) << "the removed view still holds the run loop its frame gave it";
    }
    if (removal == Removal::instanceRemoved)
        second.tearDown();

    EXPECT_TRUE (clickChangesThePage (firstEditor, places::patternTab));
    EXPECT_TRUE (clickChangesThePage (firstEditor, places::soundTab));
    EXPECT_TRUE (paintsAgainWhenShownAgain (firstEditor));

    // An editor opened again after one was closed comes up and takes clicks.
    if (removal != Removal::instanceRemoved)
    {
        EmbeddedEditor reopened (second, *display, loop, runLoopForAView());
        EXPECT_TRUE (paints (reopened));
        EXPECT_TRUE (clickChangesThePage (reopened, places::patternTab));
    }
}

std::string removalName (const ::testing::TestParamInfo<std::tuple<RunLoops, Removal>>& info)
{
    const char* loops[] { "OneRunLoopForAll", "ARunLoopPerView" };
    const char* removals[] { "EditorClosed", "FrameClearedFirst", "InstanceRemoved" };
    return std::string (loops[static_cast<int> (std::get<0> (info.param))]) + removals[static_cast<int> (std::get<1> (info.param))];
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorRemoval,
                          ::testing::Combine (::testing::Values (RunLoops::oneForAll, RunLoops::onePerView),
                                              ::testing::Values (Removal::editorClosed, Removal::frameClearedFirst,
                                                                 Removal::instanceRemoved)),
                          removalName);

TEST_P (TypedValue, ADoubleClickedValueTakesTheTypedNumber)
{
    // A host that takes the keyboard back passes the keys through the plug-in API.
    ASSERT_NO_FATAL_FAILURE (openEditor (keysThroughThePluginApi()));
    ASSERT_NO_FATAL_FAILURE (openCutoffField());
    if (keysThroughThePluginApi())
    {
        typeThroughThePluginApi ("500");
        returnThroughThePluginApi();
    }
    else
    {
        ASSERT_TRUE (loop.runUntil ([&] { return pluginHoldsTheFocus (*editor); })) << "the field never got the keyboard";
        input.type ("500");
        input.key ("Return");
    }
    EXPECT_TRUE (cutoffComesTo ("500"));
}

// The end of an edit gives the keyboard back to where it was when the pointer came into the
// editor: here another program's window, which that program closes while the field is open. The
// framework's request to focus a window that is gone fails; the host's X error handler, which
// ends the process on any error, must never hear of it.
TEST_P (TypedValue, AFieldClosingAfterTheWindowItCameFromClosedLeavesTheHostRunning)
{
    ASSERT_NO_FATAL_FAILURE (openEditor());
    OtherProgramWindow other (1480, 940, 100, 40);
    ASSERT_NO_FATAL_FAILURE (typeIntoTheCutoffComingFrom (other, "500"));
    other.destroy();
    if (keysThroughThePluginApi())
    {
        catchUpWithTheServer();
        returnThroughThePluginApi();
    }
    else
    {
        const auto [fieldX, fieldY] = onScreen (*editor, places::cutoffValue);
        input.click (fieldX, fieldY);
        input.key ("Return");
    }
    EXPECT_TRUE (cutoffComesTo ("500"));

    // Every error the plug-in's requests drew has arrived: its connection has been read to the
    // end after a round trip of the host's, and the view's removal syncs it.
    catchUpWithTheServer();
    editor->close();
    loop.catchUp();
}

INSTANTIATE_TEST_SUITE_P (Hosts, TypedValue, ::testing::Values (Keys::throughTheServer, Keys::throughThePluginApi), keysName);
} // namespace
} // namespace quarlow::vst3_host

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
