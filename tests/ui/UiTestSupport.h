#pragma once

#include "support/MessagePump.h"
#include "support/StubAudioProcessor.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"
#include "tessik/widgets/ParameterChangePump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarlow::test
{
// Lets the controls take in everything done so far: the messages posted, and the parameter
// changes that would wait for the change pump's next tick. What was done has then been dealt
// with: the marker to wait for where a test checks that something did not happen.
inline void catchUp()
{
    pumpPostedMessages();
    tessik::widgets::parameter_change_pump::deliverPending();
    pumpPostedMessages();
}

// True when $DISPLAY names a display to open windows on.
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// Paints into a transparent ARGB image, as a component paints, without a display.
inline juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

inline juce::Image paintComponent (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
}

// The largest difference of any channel between two images of the same size.
inline int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return largest;
}

inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;
    return true;
}

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// The ink's bounding box (pixels with any alpha), empty when nothing was drawn.
inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

inline bool containsColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() == 255 && std::abs (p.getRed() - colour.getRed()) <= tolerance
                && std::abs (p.getGreen() - colour.getGreen()) <= tolerance && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                return true;
        }
    return false;
}

// Colour channels (and alpha) within the tolerance.
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const int d[] = { actual.getRed() - expected.getRed(), actual.getGreen() - expected.getGreen(),
                      actual.getBlue() - expected.getBlue(), actual.getAlpha() - expected.getAlpha() };
    for (int v : d)
        if (std::abs (v) > tolerance)
            return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                                 << expected.toDisplayString (true) << " within " << tolerance;
    return ::testing::AssertionSuccess();
}

// A minimal processor that owns a parameter tree for listener and attachment tests.
class TreeHolder : public StubAudioProcessor
{
public:
    TreeHolder() : tree (*this, nullptr, "PARAMS", makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "a", 1 }, "A", 0.0f, 1.0f, 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "b", 1 }, "B", 0.0f, 1.0f, 0.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                  juce::StringArray { "Saw", "Square", "Pulse", "Sine" }, 0));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, "Shape",
                                                                  juce::StringArray { "Soft", "Hard", "Fold", "Clip" }, 2));
        return layout;
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *tree.getParameter (id); }

    const juce::String getName() const override { return "TreeHolder"; }

    juce::AudioProcessorValueTreeState tree;
};

// Starts each test from the default theme and no light, and restores them after it: tests that
// share a process (a sharded run) never see what an earlier one set, an open editor's light included.
class ThemeSandbox : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

private:
    static void reset()
    {
        tessik::theme::activeTheme().assign (tessik::theme::makeDefaultTheme());
        tessik::theme::wellLight = {};
    }
};
} // namespace quarlow::test
