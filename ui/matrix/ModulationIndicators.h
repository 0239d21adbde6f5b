#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
class ControlRegistry;

// What reaches each destination (index 1..63) right now: the live amount of every slot with a
// source, unscaled, plus each moved macro's value times its target depth; and whether any slot
// with a source or any macro target names the destination at all.
// The matrix parameters the indicators read, found once by id (each may be null): a 20 Hz tick
// need not look up some fifty names.
struct RouteParameters
{
    explicit RouteParameters (juce::AudioProcessorValueTreeState& tree);

    std::array<juce::AudioParameterChoice*, 8> slotSource {};
    std::array<std::array<juce::AudioParameterChoice*, 8>, 8> slotDest {};
    std::array<std::array<juce::RangedAudioParameter*, 8>, 8> slotDepth {};
    std::array<std::array<juce::AudioParameterChoice*, 8>, 4> macroDest {};
    std::array<std::array<juce::RangedAudioParameter*, 8>, 4> macroDepth {};
};

struct DestinationModulation
{
    static constexpr int size = 64;
    std::array<float, size> amount {};
    std::array<bool, size> routed {};
    // What a wired control draws of the routes that reach it (their sources, depths and macro
    // amounts) as one number that changes when any of it does; 0 when nothing reaches it.
    std::array<std::uint64_t, size> drawn {};

    static DestinationModulation read (QuarlowAudioProcessor& processor);
    static DestinationModulation read (QuarlowAudioProcessor& processor, const RouteParameters& parameters);
    bool isModulated (int destination) const noexcept;
    // Where the knob's ring sits, 0..1, 0.5 at rest.
    double ringPosition (int destination) const noexcept;
};

// The editor timer's step: every wired knob of the registry shows whether it is modulated and
// where its modulation ring sits. A wired control whose routes changed in what it draws of them
// (an undo, a preset, the host) repaints.
void refreshModulationIndicators (QuarlowAudioProcessor& processor, ControlRegistry& registry);
void refreshModulationIndicators (QuarlowAudioProcessor& processor, const RouteParameters& parameters, ControlRegistry& registry);

// Every wired control of the registry shows MIDI learn exactly while the processor is armed for
// its parameter: a learnt controller, a cancel and the arming of another control all end it.
void syncMidiLearnIndicators (const QuarlowAudioProcessor& processor, ControlRegistry& registry);

// Every wired control of the registry that would take a drop of the source lights in its colour:
// every knob, and the scrub fields for sources 1 to 7, the only ones they accept.
void highlightDropTargets (ControlRegistry& registry, int source, juce::Colour colour);

// Every wired control of the registry drops the highlight of a dragged source.
void clearDropHighlights (ControlRegistry& registry);
} // namespace quarlow::ui::matrix
