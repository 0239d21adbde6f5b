#pragma once

#include "processor/parameters/ParameterLayout.h"
#include "processor/parameters/ParameterText.h"
#include "UiTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>

namespace quarlow::test
{
// A processor whose tree holds the parameters the value-control tests edit.
class ControlsProcessor : public StubAudioProcessor
{
public:
    ControlsProcessor() : tree (*this, nullptr, "PARAMS", makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (plainParameter ("cutoff", "Cutoff", juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.3f), 1000.0f));
        layout.add (plainParameter ("amount", "Amount", { 0.0f, 1.0f }, 0.25f));
        layout.add (plainParameter ("depth", "Depth", { -1.0f, 1.0f }, 0.0f));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "legato", 1 }, "Legato", false));
        // The synthesiser's own parameters, each shown and read by its row of the table: times held in
        // milliseconds and in seconds, a frequency, a percentage and a level in decibels.
        layout.add (tableParameter ("delayTimeMs", "delay time", quarlow::skewedRange (1.0f, 1500.0f), 250.0f));
        layout.add (tableParameter ("reverbPredelayMs", "reverb predelay", { 0.0f, 200.0f }, 10.0f));
        layout.add (tableParameter ("limiterReleaseMs", "limiter release", { 10.0f, 500.0f }, 80.0f));
        layout.add (tableParameter ("ampAttack", "amp attack", quarlow::skewedRange (0.001f, 8.0f), 0.005f));
        layout.add (tableParameter ("osc1DcwRelease", "osc 1 dcw release", quarlow::skewedRange (0.001f, 8.0f), 0.3f));
        layout.add (tableParameter ("glideTime", "glide", { 0.0f, 2.0f }, 0.0f));
        layout.add (tableParameter ("filterCutoff", "cutoff", quarlow::skewedRange (20.0f, 20000.0f), 20000.0f));
        layout.add (tableParameter ("ampSustain", "amp sustain", { 0.0f, 1.0f }, 1.0f));
        layout.add (tableParameter ("osc1DcwDecay", "osc 1 dcw decay", quarlow::skewedRange (0.001f, 8.0f), 0.5f));
        layout.add (tableParameter ("outputGain", "output", { -60.0f, 6.0f }, -6.0f));
        return layout;
    }

    // Shown as plain numbers, read as the synthesiser's parameters read typed text (units, "k"):
    // a control bound to a float parameter reads typed text through the parameter.
    static std::unique_ptr<juce::AudioParameterFloat> plainParameter (const juce::String& id, const juce::String& name,
                                                                      juce::NormalisableRange<float> range, float defaultValue)
    {
        const auto readsUnits = [range] (const juce::String& text)
        { return static_cast<float> (quarlow::parseValueText (text, range.start, range.end).value_or (text.getDoubleValue())); };
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                            juce::AudioParameterFloatAttributes().withValueFromStringFunction (readsUnits));
    }

    static std::unique_ptr<juce::AudioParameterFloat> tableParameter (const juce::String& id, const juce::String& name,
                                                                      juce::NormalisableRange<float> range, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                            quarlow::paramtext::floatAttrsFor (id, name, range));
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *tree.getParameter (id); }
    float plain (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }

    const juce::String getName() const override { return "ControlsProcessor"; }

    juce::AudioProcessorValueTreeState tree;
};

// Counts what a host sees of one parameter: gesture begins and ends, and value changes, with
// whether each change arrived inside a gesture.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0, maxDepth = 0;

    bool balanced() const { return begins == ends; }

private:
    void parameterValueChanged (int, float) override
    {
        ++changes;
        if (begins == ends)
            ++changesOutsideGesture;
    }
    void parameterGestureChanged (int, bool starting) override
    {
        ++(starting ? begins : ends);
        maxDepth = std::max (maxDepth, begins - ends);
    }

    juce::AudioProcessorParameter& parameter;
};

// Mouse events as a component receives them, without a window.
class Pointer
{
public:
    explicit Pointer (juce::Component& c) : component (c) {}

    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1, bool dragged = false) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now(),
                                 downPosition, downTime, clicks, dragged);
    }

    void down (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        downPosition = p;
        downTime = now();
        moved = false;
        component.mouseDown (event (p, withButton (mods)));
    }
    void rightDown (juce::Point<float> p)
    {
        downPosition = p;
        downTime = now();
        component.mouseDown (event (p, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        moved = moved || p != downPosition;
        component.mouseDrag (event (p, withButton (mods), 1, moved));
    }
    void up (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        component.mouseUp (event (p, withButton (mods), 1, moved));
    }
    // A whole left click: down and up where it went down.
    void click (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        down (p, mods);
        up (p, mods);
    }
    void doubleClick (juce::Point<float> p)
    {
        downPosition = p;
        downTime = now();
        component.mouseDoubleClick (event (p, withButton ({}), 2));
    }
    void wheel (float deltaY, bool reversed = false)
    {
        juce::MouseWheelDetails details { 0.0f, deltaY, reversed, false, false };
        // Each notch needs its own time: the framework drops a repeated event.
        wheelTime = wheelTime + juce::RelativeTime::milliseconds (10);
        juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, wheelTime, { 5.0f, 5.0f }, wheelTime, 0, false);
        component.mouseWheelMove (e, details);
    }
    void enter() { component.mouseEnter (event ({ 1.0f, 1.0f }, {})); }
    void exit() { component.mouseExit (event ({ 1.0f, 1.0f }, {})); }

    static juce::ModifierKeys shift() { return juce::ModifierKeys (juce::ModifierKeys::shiftModifier); }
    static juce::ModifierKeys alt() { return juce::ModifierKeys (juce::ModifierKeys::altModifier); }
    static juce::ModifierKeys ctrl() { return juce::ModifierKeys (juce::ModifierKeys::ctrlModifier); }

private:
    static juce::ModifierKeys withButton (juce::ModifierKeys mods) { return mods.withFlags (juce::ModifierKeys::leftButtonModifier); }
    static juce::Time now() { return juce::Time::getCurrentTime(); }

    juce::Component& component;
    juce::Point<float> downPosition;
    juce::Time downTime;
    juce::Time wheelTime { juce::Time::getCurrentTime() };
    bool moved = false;
};

// What the host saw of one edit, against what it should see: every gesture begun was ended,
// as many complete gestures as expected, no value change outside one, and the plain value
// afterwards (within the tolerance of the expected one; a negative expectation means any value
// but the one before).
inline ::testing::AssertionResult hostSawEdit (const GestureCounter& counter, float before, float after, int gestures, float expected,
                                               float tolerance)
{
    const bool valueRight = expected >= 0.0f ? std::abs (after - expected) <= tolerance : after != before;
    if (counter.begins == gestures && counter.ends == gestures && counter.changesOutsideGesture == 0 && valueRight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gestures begun " << counter.begins << ", ended " << counter.ends << " (expected "
                                         << gestures << "), changes outside a gesture " << counter.changesOutsideGesture
                                         << ", value " << after << " (expected "
                                         << (expected >= 0.0f ? juce::String (expected) : "a change from " + juce::String (before))
                                         << ")";
}

// One way of editing a value control, and what the host should see of it.
template <typename Control>
struct EditRow
{
    using Make = std::function<std::unique_ptr<Control>()>;
    using AfterBinding = std::function<void (Control&, ControlsProcessor&)>;

    const char* name;
    std::function<void (Control&, Pointer&)> act;
    float expected; // plain value afterwards; negative: any value but the one before
    int gestures;   // complete begin/end pairs
};

// Plays each row on a fresh control, made by make, bound to the parameter and set to the start
// value, and checks what the host saw of it. afterBinding, when given, runs once the control is
// bound; a fatal failure in it ends the test.
template <typename Control, std::size_t N>
void expectEditsSeenByHost (const EditRow<Control> (&rows)[N], const typename EditRow<Control>::Make& make,
                            const juce::String& parameterId, double start, float tolerance,
                            const typename EditRow<Control>::AfterBinding& afterBinding = {})
{
    for (const auto& row : rows)
    {
        ControlsProcessor processor;
        auto control = make();
        control->attachToParameter (processor.tree, parameterId);
        if (afterBinding)
        {
            afterBinding (*control, processor);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        control->setValue (start, juce::sendNotificationSync);
        GestureCounter counter (processor.param (parameterId));
        Pointer pointer (*control);

        row.act (*control, pointer);

        EXPECT_TRUE (hostSawEdit (counter, static_cast<float> (start), processor.plain (parameterId), row.gestures, row.expected,
                                  tolerance))
            << row.name;
    }
}

// A drag that the control's going (the editor closed) or its binding to another parameter cuts
// short, while the mouse still holds it: the drag's gesture must end, or the host goes on
// recording and the undo history folds every later edit into it.
enum class CutShort { byGoing, byBindingElsewhere };

template <typename Control>
void expectACutShortDragEndsItsGesture (const std::function<std::unique_ptr<Control>()>& make, CutShort how,
                                        juce::Point<float> pressAt, juce::Point<float> dragTo)
{
    ControlsProcessor processor;
    auto control = make();
    control->attachToParameter (processor.tree, "cutoff");
    GestureCounter counter (processor.param ("cutoff"));
    Pointer pointer (*control);
    pointer.down (pressAt);
    pointer.drag (dragTo);
    ASSERT_EQ (counter.begins, 1);

    if (how == CutShort::byBindingElsewhere)
        control->attachToParameter (processor.tree, "amount");
    else
        control.reset();
    EXPECT_EQ (counter.ends, 1) << (how == CutShort::byBindingElsewhere ? "bound elsewhere" : "gone");
}

// Bound to another parameter, a control takes that parameter's value; the binding it leaves must
// not write that value into the parameter it was bound to.
template <typename Control>
void expectRebindingLeavesTheOldParameterAlone (const std::function<std::unique_ptr<Control>()>& make)
{
    ControlsProcessor processor;
    auto control = make();
    control->attachToParameter (processor.tree, "amount");
    control->attachToParameter (processor.tree, "depth");
    EXPECT_FLOAT_EQ (processor.tree.getRawParameterValue ("amount")->load(), 0.25f);
    EXPECT_DOUBLE_EQ (control->getValue(), 0.0);
}

// A drop of a modulation source with the given description.
inline juce::DragAndDropTarget::SourceDetails dropPayload (const juce::var& description)
{
    return { description, nullptr, { 10, 10 } };
}

// Types into an open inline editor and presses a key the way the field receives it.
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    editor.setText (text, false);
}

inline void pressKey (juce::TextEditor& editor, int keyCode)
{
    editor.keyPressed (juce::KeyPress (keyCode));
}

// The framework posts an editor's Return, Escape and focus loss as messages.
inline void deliverEditorMessages()
{
    quarlow::test::catchUp();
}

// The items of a menu, submenus included, as "id:text", "[header]", "-", "id:custom" and "text>".
inline juce::String describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            parts.add ("-");
        else if (item.isSectionHeader)
            parts.add ("[" + item.text + "]");
        else if (item.customComponent != nullptr)
            parts.add (juce::String (item.itemID) + ":custom");
        else if (item.subMenu != nullptr)
            parts.add (item.text + ">");
        else
            parts.add (juce::String (item.itemID) + ":" + item.text);
    }
    return parts.joinIntoString ("|");
}

// Typing on a control's value line as a person does: painted (so the line has its place),
// a double-click on the line, the text, Return.
template <typename Control>
std::function<void (Control&, Pointer&)> typeOnValueLine (const char* text)
{
    return [text] (Control& control, Pointer& pointer)
    {
        paintComponent (control);
        pointer.doubleClick (control.getValueTextBounds().getCentre().toFloat());
        ASSERT_NE (control.getInlineEditor(), nullptr);
        control.getInlineEditor()->setText (text, false);
        pressKey (*control.getInlineEditor(), juce::KeyPress::returnKey);
        deliverEditorMessages();
    };
}

// "Paste" chosen from a menu probe's context menu, with the text on its clipboard.
template <typename Probe>
std::function<void (Probe&, Pointer&)> pasteFromMenu (const char* text)
{
    return [text] (Probe& control, Pointer&)
    {
        control.clipboard = text;
        control.handleContextMenuResult (5);
    };
}

template <typename Type>
Type* findCustomItem (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (auto* found = dynamic_cast<Type*> (it.getItem().customComponent.get()))
            return found;
    return nullptr;
}

// A value control whose menu and clipboard stay inside the test: the menu is recorded instead
// of shown, with the handler the control gave it.
template <typename Control>
class MenuProbe : public Control
{
public:
    using Control::Control;

    int menusShown = 0;
    int* sharedMenuCount = nullptr; // counts menus even after the control is gone
    juce::PopupMenu lastMenu;
    std::function<void (int)> lastResult;
    juce::String clipboard;

protected:
    void presentMenu (juce::PopupMenu menu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        if (sharedMenuCount != nullptr)
            ++*sharedMenuCount;
        lastMenu = std::move (menu);
        lastResult = std::move (onResult);
    }
    juce::String readClipboard() override { return clipboard; }
    void writeClipboard (const juce::String& text) override { clipboard = text; }
};
} // namespace quarlow::test
