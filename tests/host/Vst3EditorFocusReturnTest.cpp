// The keyboard after an edit in the editor of a host's own window (tests/host/vst3host): another
// program's window held the focus when the pointer came into the editor, and the value typed ends
// with Return. The keyboard then belongs to the host's window that holds the editor, not to the
// other program, which the user left for the editor.
#include "Vst3TypedValueFixture.h"

#include <ios>

namespace quarlow::vst3_host
{
namespace
{
class KeyboardAfterAnEdit : public TypedValue
{
};

TEST_P (KeyboardAfterAnEdit, GoesBackToTheHostsWindowNotToTheProgramThePointerCameFrom)
{
    ASSERT_NO_FATAL_FAILURE (openEditor());
    OtherProgramWindow other (1480, 940, 100, 40);
    ASSERT_NO_FATAL_FAILURE (typeIntoTheCutoffComingFrom (other, "500"));
    if (keysThroughThePluginApi())
    {
        catchUpWithTheServer();
        returnThroughThePluginApi();
    }
    else
        input.key ("Return");
    ASSERT_TRUE (cutoffComesTo ("500"));

    EXPECT_TRUE (loop.runUntil ([&] { return display->focusWindow() == editor->window().handle(); }))
        << std::hex << "the keyboard went to 0x" << display->focusWindow() << ", not to the host's window 0x"
        << editor->window().handle() << " (the other program's is 0x" << other.handle() << ")";
}

INSTANTIATE_TEST_SUITE_P (Hosts, KeyboardAfterAnEdit, ::testing::Values (Keys::throughTheServer, Keys::throughThePluginApi),
                          keysName);
} // namespace
} // namespace quarlow::vst3_host
