#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A transient one-line message at the bottom centre of a component: it fades in, stays for its
// duration, fades out and deletes itself. Newer toasts push older ones up.
class Toast : public juce::Component
{
public:
    enum class Tone
    {
        neutral = 0,
        success = 1,
        warning = 2,
        error = 3
    };

    static constexpr int fadeMs = 240;
    static constexpr int width = 452;
    static constexpr int height = 48;
    static constexpr int stackStep = 56;

    static juce::Component::SafePointer<Toast> show (juce::Component& parent, juce::String text, Tone tone, int durationMs);

    const juce::String& getText() const noexcept { return text; }
    Tone getTone() const noexcept { return tone; }
    int getDurationMs() const noexcept { return durationMs; }
    bool isFading() const noexcept { return fading; }

    static juce::Colour textColour (Tone tone);

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    Toast (juce::String text, Tone tone, int durationMs);

    void scheduleFade();
    void requestDeletion();

    juce::String text;
    Tone tone;
    int durationMs;
    bool fading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toast)
};
} // namespace tessik::widgets
