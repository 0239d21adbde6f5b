#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace tessik::widgets::knob_menu
{
// The result ids that the knob, the scrub field and their owners share.
namespace ids
{
constexpr int midiLearn = 2, reset = 3, copy = 4, paste = 5, enterValue = 6, reveal = 7, removeModulation = 8,
              firstSource = 101, depthSlider = 300;
} // namespace ids

// What a value control puts in its context menu; missing callbacks leave their items out.
struct Content
{
    juce::String description; // what modulates the control; empty = nothing
    juce::StringArray sourceNames;
    bool canChooseSource = false;
    bool canRemove = false;
    bool hasMidiLearn = false;
    bool midiLearnActive = false;
    bool canReveal = false;

    // The depth slider, shown when both the getter and the setter exist.
    bool hasDepth = false;
    float depth = 0.0f;
    juce::Colour depthColour;
    std::function<void()> depthBegin;
    std::function<void (float)> depthSet;
    std::function<void()> depthEnd;
};

// The menu: "Modulate from" with its sources (and, when something modulates the control, a
// header, the depth slider and "Remove modulation"), MIDI learn, the four value items and
// "Reveal in matrix".
juce::PopupMenu build (const Content& content);

// A number read from pasted text: its leading number (unit suffixes ignored), clamped to the
// range. Text that does not start with a finite number gives nothing, so a paste of anything
// else changes nothing.
std::optional<double> leadingNumber (const juce::String& text, double minimum, double maximum);
} // namespace tessik::widgets::knob_menu
