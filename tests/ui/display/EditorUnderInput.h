#pragma once

// The editor in a host window on the virtual display, driven by the display server's own input
// (DisplayServerInput): clicks, drags and keys reach it as a person's do, focus changes included.
#include "ui/display/DisplayServerInput.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/ScopedEnvironment.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"
#include "ui/ValueControlTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"

#include <memory>

namespace quarlow::test
{
class EditorUnderInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        if (! input.isAvailable())
            GTEST_SKIP() << "the display has no test extension for input";
        openEditor();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        window.removeFromDesktop();
        DisplayServerInput::settle();
    }

    void openEditor (float scale = 1.0f)
    {
        editor.reset();
        editor = std::make_unique<ui::Editor> (processor);
        editor->setDisplayScale (scale);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (showFocusedWindow (window, 1600, 1000)) << "the editor window never got the keyboard focus (no window manager?)";
        editor->setTopLeftPosition (0, 0);
        editor->getWorkspace()->focusCurrentPage();
        // The virtual display's OpenGL is a CPU rasteriser, which the editor lets go of: from
        // then on the screen shows what it paints, and can be read back.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return editor->hasStartedOpenGL() && ! editor->isPaintingThroughOpenGL(); }))
            << "the editor never let go of the display's OpenGL";
        DisplayServerInput::settle();
    }

    // A parameter's plain value, and setting it as a host would, then letting the editor take
    // in what was posted for it.
    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }
    void setPlain (const juce::String& id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        DisplayServerInput::settle();
    }

    // The showing knob, or the showing wired field, bound to the parameter; null when none shows.
    tessik::widgets::Knob* showingKnobFor (const juce::String& id)
    {
        for (auto* knob : findAll<tessik::widgets::Knob> (*editor))
            if (knob->getParameterId() == id && knob->isShowing())
                return knob;
        return nullptr;
    }
    tessik::widgets::ScrubField* showingFieldFor (const juce::String& id)
    {
        for (auto* field : findAll<tessik::widgets::ScrubField> (*editor))
            if (field->getParameterId() == id && field->isShowing())
                return field;
        return nullptr;
    }

    // A point away from every control, where the pointer rests between gestures.
    void restPointer() { input.moveTo (DisplayServerInput::onScreen (*editor, { editor->getWidth() - 4, editor->getHeight() - 40 })); }

    // Waits until a text field has the keyboard focus in a window that has the system's, and the
    // window has heard of it: keys typed then reach the field. (A window that just took the focus
    // back from a closed menu may not have it yet; one that hears of it late gives the field the
    // focus again, which selects its text, and the next key replaces what was typed.) False when
    // that never comes.
    static bool readyToType()
    {
        return DisplayServerInput::keysReach (
            [] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; });
    }

    static juce::Component* menuItem (const juce::String& text) { return DisplayServerInput::findMenuItem (text); }
    static bool anyMenuOpen() { return DisplayServerInput::anyMenuOpen(); }
    // Clicks the item once its menu shows; false when it never does.
    bool clickMenuItem (const juce::String& text) { return input.chooseMenuItem (text); }

    ScopedSettingsFolder folder;
    TempHome home;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<ui::Editor> editor;
    DisplayServerInput input;
};
} // namespace quarlow::test
