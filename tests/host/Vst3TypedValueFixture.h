#pragma once

#include "Vst3EmbeddingFixture.h"
#include "embedding/OtherProgramWindow.h"

#include <cmath>
#include <memory>
#include <string>

namespace quarlow::vst3_host
{
using host_windows::OtherProgramWindow;

// Typing a value into the editor: keys through the display server to the field that took the
// keyboard, or, in a host whose window takes the keyboard back (Ardour), through the plug-in API.
enum class Keys
{
    throughTheServer,
    throughThePluginApi
};

inline std::string keysName (const ::testing::TestParamInfo<Keys>& info)
{
    return info.param == Keys::throughTheServer ? "KeysThroughTheDisplayServer" : "KeysThroughThePluginApi";
}

// One instance and its editor, with the cutoff's value to type into.
class TypedValue : public HostedEditorTest, public ::testing::WithParamInterface<Keys>
{
protected:
    // The plug-in API's code for the Return key.
    static constexpr Steinberg::int16 returnKeyCode = 4;

    void SetUp() override
    {
        HostedEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        synth = std::make_unique<PluginInstance> (loadedModule());
        ASSERT_TRUE (synth->isReady()) << synth->failure();
        const auto id = synth->parameterNamed ("cutoff");
        ASSERT_TRUE (id.has_value());
        cutoff = *id;
        runLoop = Steinberg::IPtr<HostRunLoop> (new HostRunLoop (loop), false);
    }

    void TearDown() override
    {
        editor.reset();
        synth.reset();
        HostedEditorTest::TearDown();
    }

    bool keysThroughThePluginApi() const { return GetParam() == Keys::throughThePluginApi; }

    void openEditor (bool windowKeepsFocus = false)
    {
        editor = std::make_unique<EmbeddedEditor> (*synth, *display, loop, runLoop, windowKeepsFocus);
        ASSERT_TRUE (paints (*editor));
        // A double-click before the value is drawn finds nothing there to type into.
        ASSERT_TRUE (paints (*editor, host::places::cutoffValueArea));
    }

    // Opens the cutoff's field with a double-click on its value; returns once the plug-in has
    // handled both clicks (the first alone may take the focus, with no field open yet) and the
    // field has taken the keyboard (the system's focus went into the plug-in's window).
    void openCutoffField() { openCutoffField (*editor); }
    void openCutoffField (EmbeddedEditor& inEditor)
    {
        // The value as it shows under the pointer (a knob lights up where the pointer rests).
        const auto [x, y] = onScreen (inEditor, host::places::cutoffValue);
        input.moveTo (x, y);
        auto shown = picture (inEditor, host::places::cutoffValueArea);
        ASSERT_TRUE (loop.runUntil ([&]
                                    {
                                        loop.catchUp();
                                        const auto now = picture (inEditor, host::places::cutoffValueArea);
                                        const bool still = now.differenceFrom (shown) == 0.0;
                                        shown = now;
                                        return still;
                                    }));
        const auto focusTaken = inEditor.window().focusTakenByChild();
        input.doubleClick (x, y);
        catchUpWithTheServer();
        // The first click alone may take the focus for the knob: the field shows, and has taken it.
        ASSERT_TRUE (loop.runUntil ([&] { return picture (inEditor, host::places::cutoffValueArea).differenceFrom (shown) > 0.0; }))
            << "the double-click opened no field";
        ASSERT_TRUE (loop.runUntil ([&] { return inEditor.window().focusTakenByChild() > focusTaken; }))
            << "the field never took the keyboard";
    }

    // Another program's window holds the keyboard; the pointer comes into the editor from it, the
    // cutoff's field opens with a double-click on its value and the text is typed into it.
    void typeIntoTheCutoffComingFrom (OtherProgramWindow& other, const char* text)
    {
        ASSERT_TRUE (other.isOpen());
        ASSERT_TRUE (loop.runUntil ([&] { return display->focusWindow() == other.handle(); }))
            << "the other program never held the focus";
        const auto [x, y] = onScreen (*editor, host::places::inside);
        input.moveTo (x, y);
        ASSERT_NO_FATAL_FAILURE (openCutoffField());
        ASSERT_TRUE (loop.runUntil ([&] { return pluginHoldsTheFocus (*editor); })) << "the field never got the keyboard";
        input.type (text);
    }

    // The keys typed through the display server have reached the plug-in and been handled.
    void catchUpWithTheServer()
    {
        display->sync();
        loop.catchUp();
    }

    void typeThroughThePluginApi (const std::string& text) { typeThroughThePluginApi (*editor, text); }
    static void typeThroughThePluginApi (EmbeddedEditor& inEditor, const std::string& text)
    {
        for (const char c : text)
        {
            inEditor.plugView().onKeyDown (static_cast<Steinberg::char16> (c), 0, 0);
            inEditor.plugView().onKeyUp (static_cast<Steinberg::char16> (c), 0, 0);
        }
    }

    void returnThroughThePluginApi() { returnThroughThePluginApi (*editor); }
    static void returnThroughThePluginApi (EmbeddedEditor& inEditor)
    {
        EXPECT_EQ (inEditor.plugView().onKeyDown (0, returnKeyCode, 0), Steinberg::kResultTrue) << "the editor refused Return";
        inEditor.plugView().onKeyUp (0, returnKeyCode, 0);
    }

    ::testing::AssertionResult cutoffComesTo (const char* text) { return cutoffComesTo (*synth, text); }
    ::testing::AssertionResult cutoffComesTo (PluginInstance& instance, const char* text)
    {
        const auto wanted = instance.normalisedValueOf (cutoff, text);
        if (! wanted.has_value())
            return ::testing::AssertionFailure() << "the plug-in reads no value from " << text;
        if (loop.runUntil ([&] { return std::abs (instance.normalisedValue (cutoff) - *wanted) < 1.0e-4; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the cutoff never came to " << text << " (normalised " << *wanted << "; it is "
                                             << instance.normalisedValue (cutoff) << ")";
    }

    std::unique_ptr<PluginInstance> synth;
    Steinberg::Vst::ParamID cutoff = 0;
    Steinberg::IPtr<HostRunLoop> runLoop;
    std::unique_ptr<EmbeddedEditor> editor;
};
} // namespace quarlow::vst3_host
