#pragma once

#include "ui/display/DisplayServerInput.h"
#include "ui/display/UserAtTheDisplay.h"
#include "ui/FocusedWindow.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarlow::test
{
// A fresh editor (its own home and settings folder) inside a host window on the desktop, with the
// keyboard focus, and a user at that window whose input the display server makes. Skips the test
// without $DISPLAY or without the server's test extension.
class EditorOnDesktop : public UserAtTheDisplay
{
protected:
    void SetUp() override
    {
        UserAtTheDisplay::SetUp();
        if (IsSkipped())
            return;
        editor = std::make_unique<quarlow::ui::Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (showFocusedWindow (window, 1600, 1000)) << "the editor window never got the keyboard focus (no window manager?)";
        editor->getWorkspace()->focusCurrentPage();
        DisplayServerInput::settle();
    }

    void TearDown() override
    {
        UserAtTheDisplay::TearDown();
        editor.reset();
        window.removeFromDesktop();
        DisplayServerInput::settle();
    }

    juce::Component* page (quarlow::ui::MainPage p) const { return editor->getWorkspace()->getPage (p); }

    TempHome home;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<quarlow::ui::Editor> editor;
};
} // namespace quarlow::test
