#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarlow::ui::widgets
{
// One wave button of the strip. The mouse selects through onRelease (run on every release with whether it was
// inside); Return and a screen reader's press fire the button's click.
class WaveCell : public juce::Button
{
public:
    explicit WaveCell (int waveIndex);

    int getWaveIndex() const noexcept { return waveIndex; }

    std::function<void (bool inside)> onRelease;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    int waveIndex;
};
} // namespace quarlow::ui::widgets
