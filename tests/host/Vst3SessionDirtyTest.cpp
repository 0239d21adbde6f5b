// Edits made in the plug-in's own editor that live in its state beside the parameters (a pattern
// step, a macro's name, a learnt controller) must make the host's session unsaved: the VST3 tells
// its host with IComponentHandler2::setDirty, which the framework's hosting hands on to the
// instance's listeners as a non-parameter state change. A state the host loads tells nothing, so a
// reopened session stays unmodified. The editor is the built module's own, in a window on the
// virtual display, and the input arrives through the display server as a person's does.
#include "EditorPlaces.h"
#include "HostedQuarlow.h"
#include "embedding/HostXWindows.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace quarlow::host
{
namespace
{
using test::pumpMessagesFor;
using test::pumpMessagesUntil;
using test::pumpPostedMessages;
using test::pumpUntilIdle;
namespace places = host::places;

juce::Point<int> at (places::DesignPoint point) { return { point.x, point.y }; }

// What the hosted instance tells its listeners of state changed outside the parameters.
struct StateChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }
    std::atomic<int> count { 0 };
};

// Pointer and keys through the display server's test extension. Each gesture returns once the
// program has caught up with it (settle).
class DisplayInput
{
public:
    DisplayInput() : display (XOpenDisplay (nullptr)) {}
    ~DisplayInput()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isAvailable() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
    }

    void moveTo (juce::Point<int> screen)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        settle();
    }

    void click (juce::Point<int> screen, unsigned int button = 1)
    {
        moveTo (screen);
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XFlush (display);
        // Held a moment, as a hand holds it.
        pumpMessagesFor (40);
        XTestFakeButtonEvent (display, button, False, CurrentTime);
        settle();
    }

    void doubleClick (juce::Point<int> screen)
    {
        moveTo (screen);
        for (int i = 0; i < 2; ++i)
        {
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
        }
        settle();
    }

    void key (KeySym symbol)
    {
        const auto code = XKeysymToKeycode (display, symbol);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        settle();
    }

    void type (const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            key (static_cast<KeySym> (*c));
    }

    // The program catches up: the server has carried out every request of this connection (and
    // sent the events they made), and the program, with the plug-in it hosts, has handled them
    // and what they posted.
    void settle()
    {
        XSync (display, False);
        pumpUntilIdle();
        pumpPostedMessages();
    }

    // Whether the screen shows anything but one colour in that area: a window has painted there.
    bool showsSomethingIn (juce::Rectangle<int> area)
    {
        auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                 static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        bool varies = false;
        const auto first = XGetPixel (image, 0, 0);
        for (int y = 0; y < area.getHeight() && ! varies; ++y)
            for (int x = 0; x < area.getWidth() && ! varies; ++x)
                varies = XGetPixel (image, x, y) != first;
        XDestroyImage (image);
        return varies;
    }

    // Whether the system's keyboard focus is on a window inside the given one (the plug-in's, in
    // the host's window), not on that window itself.
    bool focusIsInside (::Window outer)
    {
        ::Window focused = None;
        int revert = 0;
        XGetInputFocus (display, &focused, &revert);
        return host_windows::liesInside (display, focused, outer, false);
    }

private:
    Display* display;
};

// The host's window with the plug-in's editor in it, at the top-left corner of the screen.
class EditorWindow final : public juce::Component
{
public:
    EditorWindow (juce::AudioPluginInstance& instance, DisplayInput& in) : input (in), editor (instance.createEditorIfNeeded())
    {
        setOpaque (true);
        if (editor == nullptr)
            return;
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        setTopLeftPosition (0, 0);
        addToDesktop (0);
        setVisible (true);
        toFront (true);
        // The plug-in's window comes up and paints its header (the logo and the preset's name) and
        // its footer (the page tabs).
        pumpMessagesUntil ([this] {
            return input.showsSomethingIn (onScreen (places::header)) && input.showsSomethingIn (onScreen (places::footer));
        });
        input.settle();
    }

    ~EditorWindow() override
    {
        if (editor != nullptr)
            removeChildComponent (editor.get());
        editor.reset();
        removeFromDesktop();
        input.settle();
    }

    bool isOpen() const { return editor != nullptr && isShowing(); }
    // The system's keyboard focus is in the plug-in's window inside this one: keys typed reach it.
    bool keysReachThePlugin() const
    {
        auto* peer = getPeer();
        return peer != nullptr && input.focusIsInside (static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())));
    }
    juce::Point<int> onScreen (places::DesignPoint design) const { return editor->getScreenPosition() + at (design); }
    juce::Rectangle<int> onScreen (places::DesignArea design) const
    {
        return { onScreen (places::DesignPoint { design.x, design.y }), onScreen (places::DesignPoint { design.x + design.width, design.y + design.height }) };
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    DisplayInput& input;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class Vst3SessionDirty : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { juceInit.reset(); }
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;

    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty() || ! input.isAvailable())
            GTEST_SKIP() << "needs a display with the test extension";
        // The editor's own settings in a folder of the test's: it opens at scale 1 on the Sound page.
        settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow-vst3-settings", {}, false);
        settingsFolder.createDirectory();
        ::setenv ("TESSIK_SETTINGS_HOME", settingsFolder.getFullPathName().toRawUTF8(), 1);
        instance = loadPreparedVst3 (48000.0, 512);
        ASSERT_NE (instance, nullptr);
        instance->addListener (&signals);

        // A state the host hands over, as when a session reopens, tells nothing.
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        settle (*instance, 512);
        ASSERT_EQ (signalsAfterSettling(), 0) << "a loaded state made the session unsaved";
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->removeListener (&signals);
        settingsFolder.deleteRecursively();
    }

    // The processor's own state inside the hosting's VST3 state (the component's part).
    std::unique_ptr<juce::XmlElement> stateXml()
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        const auto hosting = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        const auto* component = hosting != nullptr ? hosting->getChildByName ("IComponent") : nullptr;
        juce::MemoryBlock processorState;
        if (component == nullptr || ! processorState.fromBase64Encoding (component->getAllSubText()))
            return {};
        return juce::AudioProcessor::getXmlFromBinary (processorState.getData(), static_cast<int> (processorState.getSize()));
    }

    // The signals once as many as expected have come (or the time is up) and the program has
    // caught up with everything the test did, which is when one too many would have arrived.
    int signalsAfterSettling (int expected = 0)
    {
        pumpMessagesUntil ([this, expected] { return signals.count.load() >= expected; });
        input.settle();
        return signals.count.load();
    }

    DisplayInput input;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    StateChangeCounter signals;
    juce::File settingsFolder;
};

// Steps with a note in a saved state; -1 when it holds no state of the synth.
int patternStepsIn (const std::unique_ptr<juce::XmlElement>& state)
{
    if (state == nullptr)
        return -1;
    const auto* pattern = state->getChildByName ("PATTERN");
    return pattern != nullptr ? pattern->getNumChildElements() : 0;
}
} // namespace

TEST_F (Vst3SessionDirty, EachNoteClickedIntoThePatternMarksTheSessionOnce)
{
    ASSERT_EQ (patternStepsIn (stateXml()), 0);
    EditorWindow window (*instance, input);
    ASSERT_TRUE (window.isOpen());
    input.click (window.onScreen (places::patternTab));
    EXPECT_EQ (signalsAfterSettling(), 0) << "opening the editor or a page made the session unsaved";

    int expected = 0;
    for (const auto cell : places::firstGridCells)
    {
        input.click (window.onScreen (cell));
        ++expected;
        EXPECT_EQ (signalsAfterSettling (expected), expected);
    }
    EXPECT_EQ (patternStepsIn (stateXml()), 3) << "the clicks did not reach the pattern's grid";
}

TEST_F (Vst3SessionDirty, AMacroRenamedInTheEditorMarksTheSessionOnce)
{
    EditorWindow window (*instance, input);
    ASSERT_TRUE (window.isOpen());
    input.click (window.onScreen (places::performTab));
    input.doubleClick (window.onScreen (places::firstMacroName));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window.keysReachThePlugin(); })) << "the macro's name took no keyboard";
    input.type ("sub");
    input.key (XK_Return);
    EXPECT_EQ (signalsAfterSettling (1), 1);
    const auto state = stateXml();
    const auto* macros = state != nullptr ? state->getChildByName ("MACROS") : nullptr;
    ASSERT_NE (macros, nullptr);
    EXPECT_NE (macros->getChildByAttribute ("name", "sub"), nullptr) << "the typing did not reach the macro's name";
}

TEST_F (Vst3SessionDirty, AControllerLearntThroughTheEditorMarksTheSessionOnce)
{
    EditorWindow window (*instance, input);
    ASSERT_TRUE (window.isOpen());
    // The knob's menu: "Modulate from", then "MIDI learn".
    input.click (window.onScreen (places::cutoffKnob), 3);
    input.key (XK_Down);
    input.key (XK_Down);
    input.key (XK_Return);
    EXPECT_EQ (signalsAfterSettling(), 0) << "arming is no edit";

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 100), 0);
    instance->processBlock (buffer, midi);
    // The controller's tick runs on the editor's frames.
    EXPECT_EQ (signalsAfterSettling (1), 1) << "a learnt mapping tells once";
    const auto state = stateXml();
    ASSERT_NE (state, nullptr);
    EXPECT_NE (state->getChildByName ("MIDILEARN"), nullptr);
}
} // namespace quarlow::host

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
