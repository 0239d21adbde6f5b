#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/KnobRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace quarlow::ui::widgets
{
// The path of an envelope's shape in a rectangle: from the bottom left through the four points.
juce::Path buildEnvelopePath (juce::Rectangle<float> area, const std::array<juce::Point<float>, 4>& points);

// One attack-decay-sustain-release group: a graph with four draggable handles and segments
// above a row of four knobs. The graph shows proportions: attack, decay and release take widths
// in proportion to their normalised values, the sustain hold one unit.
class AdsrRow : public juce::Component, private tessik::widgets::FrameTimer
{
public:
    enum PreviewRole : int { none = 0, amplifier = 1, filter = 2, phaseDistortion = 3 };
    enum Mode : int { noMode = 0, attackHandle, decayHandle, sustainHandle, releaseHandle, attackSegment, decaySegment, sustainSegment, releaseSegment };

    AdsrRow (juce::AudioProcessorValueTreeState& tree, const juce::String& attackId, const juce::String& decayId,
             const juce::String& sustainId, const juce::String& releaseId);
    ~AdsrRow() override;

    void setGraphOnly (bool graphOnly);
    void setPreviewRole (PreviewRole role);
    void setDrawsWell (bool drawsWell);

    juce::Rectangle<int> graphArea() const;
    std::array<juce::Point<float>, 4> handlePositions() const;
    using juce::Component::hitTest;
    int hitTest (juce::Point<float> point) const;
    void repaintGraph();

    // Reads the parameters; true (and repaints the graph) when any moved.
    bool pollParameters();

    bool isKnobRowVisible() const { return knobRow.isVisible(); }
    juce::Rectangle<int> getKnobRowBounds() const { return knobRow.getBounds(); }
    int getDragMode() const noexcept { return dragMode; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;
    float valueOrDefault (int index) const;
    void setHover (int mode);
    std::array<bool, 4> parametersOfMode (int mode) const;
    void endGestures();

    std::array<juce::RangedAudioParameter*, 4> parameters {};
    std::array<std::unique_ptr<tessik::widgets::Knob>, 4> knobs;
    tessik::widgets::KnobRow knobRow { 0 };
    // The values at the last poll, which only tell it when to repaint; painting reads the parameters.
    std::array<float, 4> cached { -1.0f, -1.0f, -1.0f, -1.0f };
    bool graphOnly = false, drawsWell = true;
    PreviewRole previewRole = none;
    int dragMode = noMode, hoverMode = noMode;
    juce::Point<float> pressPosition;
    std::array<float, 4> pressValues {};
    std::array<bool, 4> gesturesOpen {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdsrRow)
};
} // namespace quarlow::ui::widgets
