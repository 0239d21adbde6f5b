#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::widgets
{
// Where the Perform page's live-control strip puts its headings and controls: a heading row and a
// control row for the voice, phrase, playback mode and release, then the same for key and arp.
struct PerformControlsLayout
{
    juce::Rectangle<int> voiceHeading, phraseHeading, modeHeading, releaseHeading, modeCaption;
    juce::Rectangle<int> octave, glide, legato;
    juce::Rectangle<int> previewLoop, latch;
    std::array<juce::Rectangle<int>, 3> modes; // OFF, SEQ, ARP
    juce::Rectangle<int> retrigger, release;
    juce::Rectangle<int> keyHeading, arpHeading;
    juce::Rectangle<int> keyRoot, keyScale, arpPattern, arpRate;
};

// The strip's rows fill 160 px: 24 + 4 + 48 + 8 + 24 + 4 + 48.
constexpr int performControlsHeight = 160;

PerformControlsLayout layoutPerformControls (juce::Rectangle<int> bounds);
} // namespace quarlow::ui::widgets
