#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "PerformControlsLayout.h"
#include "tessik/widgets/ComboBox.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/InlineChipToggle.h"
#include "tessik/widgets/Tab.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The Perform page's live controls: the voice's octave, glide and legato; the preview loop and
// the note latch; OFF / SEQ / ARP and retrigger; key, arpeggiator and release settings. It follows
// the processor on a 24 Hz timer while showing.
class PerformControls : public juce::Component, public tessik::widgets::FrameTimer
{
public:
    explicit PerformControls (QuarlowAudioProcessor& processor);
    ~PerformControls() override;

    // Brings the loop, latch, mode and retrigger buttons in line with the processor.
    void refreshFromProcessor();

    // The mode caption under the playback-mode heading.
    juce::String modeCaption() const;

    tessik::widgets::InlineChipSlider& getOctaveChip() noexcept { return octave; }
    tessik::widgets::InlineChipSlider& getGlideChip() noexcept { return glide; }
    tessik::widgets::Tab& getPreviewLoopButton() noexcept { return previewLoop; }
    tessik::widgets::Tab& getLatchButton() noexcept { return latch; }
    tessik::widgets::Tab& getModeButton (int mode) noexcept { return *modeButtons[(size_t) juce::jlimit (0, 2, mode)]; }
    tessik::widgets::Tab& getRetriggerButton() noexcept { return retrigger; }
    juce::ComboBox& getKeyScaleBox() noexcept { return keyScale; }
    juce::ComboBox& getArpRateBox() noexcept { return arpRate; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    void configureVoiceControls();
    void configurePhraseControls();
    void configureDropdowns();
    void selectPerformMode (int mode);
    void writeRetrigger (bool on);
    int currentPerformMode() const;

    QuarlowAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    tessik::widgets::InlineChipSlider octave { "OCT" };
    tessik::widgets::InlineChipSlider glide { "GLIDE" };
    tessik::widgets::InlineChipToggle legato { "LEGATO" };
    tessik::widgets::Tab previewLoop { "PLAY" };
    tessik::widgets::Tab latch { "HOLD" };
    tessik::widgets::Tab off { "OFF" };
    tessik::widgets::Tab seq { "SEQ" };
    tessik::widgets::Tab arp { "ARP" };
    tessik::widgets::Tab retrigger { "RETRIG" };
    std::array<tessik::widgets::Tab*, 3> modeButtons { &off, &seq, &arp };
    tessik::widgets::ComboBox keyRoot, keyScale, arpPattern, arpRate, holdRelease;
    PerformControlsLayout layout;
    // What the chip and the caption showed at the last tick that repainted them.
    float shownOctave = -1.0f;
    juce::String shownCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformControls)
};
} // namespace quarlow::ui::widgets
