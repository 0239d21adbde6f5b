#pragma once

#include "ui/display/DisplayServerInput.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace quarlow::test
{
// A test of windows on the desktop with a user at them whose input the display server makes.
// Skips the test without $DISPLAY or without the server's test extension; closes what menus are
// left open at its end. A test's own SetUp calls this one first and returns when it skipped.
class UserAtTheDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        if (! user.isAvailable())
            GTEST_SKIP() << "the display has no test extension for input";
    }

    void TearDown() override { juce::PopupMenu::dismissAllActiveMenus(); }

    // A person at the window: input made by the display server.
    DisplayServerInput user;
};
} // namespace quarlow::test
