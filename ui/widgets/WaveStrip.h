#pragma once

#include "tessik/widgets/AsyncParamListener.h"
#include "ui/widgets/WaveCell.h"

#include <array>
#include <memory>

namespace quarlow::ui::widgets
{
// The wave selector of an oscillator: ten cells in two rows of five, bound to "osc<n>Wave".
class WaveStrip : public juce::Component
{
public:
    WaveStrip (juce::AudioProcessorValueTreeState& tree, int oscIndex);
    ~WaveStrip() override;

    // Room around the cells for the focus ring, which marks the selected wave while the strip has
    // the focus (the arrow keys then step it).
    static constexpr int focusMargin = 4;

    // Moves the selection by -1 or +1, wrapping around the ten waves.
    void stepWave (int delta);
    // Writes the wave in one host gesture; nothing when it is already selected.
    void selectWave (int index);
    void refreshSelection();

    WaveCell& getCell (int index) { return *cells[(size_t) index]; }

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintOverChildren (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    int currentIndex() const;

    juce::AudioProcessorValueTreeState& apvts;
    int oscIndex;
    juce::AudioParameterChoice* waveParameter = nullptr;
    std::array<std::unique_ptr<WaveCell>, 10> cells;
    std::unique_ptr<tessik::widgets::AsyncParamListener> waveListener;
};
} // namespace quarlow::ui::widgets
