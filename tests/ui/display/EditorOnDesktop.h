#pragma once

#include "WindowUser.h"
#include "ui/FocusedWindow.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace quarlow::test
{
// A fresh editor (its own home and settings folder) inside a host window on the desktop, with the
// keyboard focus, and a user at that window. Skips the test without $DISPLAY.
class EditorOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv ("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        editor = std::make_unique<quarlow::ui::Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (showFocusedWindow (window, 1600, 1000)) << "the editor window never got the keyboard focus (no window manager?)";
        editor->getWorkspace()->focusCurrentPage();
        WindowUser::settle();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        window.removeFromDesktop();
        pumpMessagesUntil ([] { return false; }, 20);
    }

    juce::Component* page (quarlow::ui::MainPage p) const { return editor->getWorkspace()->getPage (p); }

    TempHome home;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<quarlow::ui::Editor> editor;
    WindowUser user { window };
};
} // namespace quarlow::test
