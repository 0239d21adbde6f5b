// The Perform page's scope and live controls on a real window: they follow only while shown.
#include "PageWindow.h"
#include "ui/RepaintSpy.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/views/MacrosSlideOut.h"
#include "ui/widgets/VoiceScope.h"

#include <optional>

namespace
{
using quarlow::test::pumpMessagesUntil;
using namespace quarlow::ui::widgets;

using PageWindow = quarlow::test::PageWindow;

TEST (VoiceScopeOnScreen, AScopeBuiltHiddenPreviewsOnceItsPageShows)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window ({ 0, 0, 600, 240 });
    window.page.setVisible (false);
    ASSERT_TRUE (window.isShowing());
    VoiceScope scope (processor);
    window.page.addAndMakeVisible (scope);

    const auto previewPeak = [&] { return peakOf (scope.getSamples().data(), voiceScopeSamples); };
    // Three ticks of the 30 Hz timer (100 ms) bring the preview of a showing scope.
    const auto threeTicks = [&] {
        for (int i = 0; i < 3; ++i)
            scope.timerCallback();
    };
    threeTicks();
    EXPECT_EQ (previewPeak(), 0.0f); // hidden: nothing computed

    window.page.setVisible (true); // only the parent changes: the scope hears nothing of it
    threeTicks();
    EXPECT_GT (previewPeak(), 0.0f);
    EXPECT_TRUE (scope.isShowingPreview());
}

TEST (VoiceScopeOnScreen, AHiddenScopeDrainsTheSoundButPaintsNothingUntilShown)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto play = [&] (int blocks, bool noteOn) {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        if (noteOn)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.9f), 0);
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
        }
    };
    PageWindow window ({ 0, 0, 600, 240 });
    VoiceScope scope (processor);
    window.page.addAndMakeVisible (scope);
    window.page.setVisible (false);

    play (4, true);
    for (int i = 0; i < 5; ++i)
    {
        scope.timerCallback();
        play (2, false);
    }
    EXPECT_EQ (scope.getTickRepaints(), 0);
    EXPECT_FALSE (scope.isShowingPreview()); // the sound was followed all the same
    EXPECT_GT (scope.getDisplayGain(), 1.0f);

    window.page.setVisible (true);
    play (2, false);
    scope.timerCallback();
    EXPECT_EQ (scope.getTickRepaints(), 1);
    EXPECT_GT (peakOf (scope.getSamples().data(), voiceScopeSamples), 0.0f);
}


// A host on large blocks hands the ring one block every few ticks. While the key is held the
// ticks in between have nothing new to show: the live trace must stay, not flash to the preview.
TEST (VoiceScopeOnScreen, LargeHostBlocksKeepTheLiveTraceBetweenBlocks)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    struct Case
    {
        double rate;
        int block;
    };
    for (const auto c : { Case { 48000.0, 8192 }, Case { 22050.0, 4096 }, Case { 8000.0, 2048 } })
    {
        QuarlowAudioProcessor processor;
        processor.prepareToPlay (c.rate, c.block);
        juce::AudioBuffer<float> buffer (2, c.block);
        const auto play = [&] (std::optional<juce::MidiMessage> event) {
            juce::MidiBuffer midi;
            if (event)
                midi.addEvent (*event, 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
        };
        PageWindow window ({ 0, 0, 600, 240 });
        VoiceScope scope (processor);
        window.page.addAndMakeVisible (scope);
        ASSERT_TRUE (scope.isShowing());

        // Ticks of 33 ms between blocks, as many as fit in one block's time.
        const int ticksPerBlock = juce::jmax (1, (int) (c.block / c.rate * 30.0));
        play (juce::MidiMessage::noteOn (1, 45, 0.9f));
        for (int b = 0; b < 4; ++b)
        {
            for (int tick = 0; tick < ticksPerBlock; ++tick)
            {
                scope.timerCallback();
                ASSERT_FALSE (scope.isShowingPreview()) << c.rate << " Hz, " << c.block << " samples, block " << b << " tick " << tick;
            }
            play (std::nullopt);
        }

        // Let go, the preview comes back after three silent ticks, blocks or none.
        play (juce::MidiMessage::noteOff (1, 45));
        for (int tick = 0; tick < 3; ++tick)
            scope.timerCallback();
        EXPECT_TRUE (scope.isShowingPreview()) << c.rate << " Hz, " << c.block << " samples";
    }
}
TEST (PerformPageOnScreen, HostWritesShowOnTheLiveControlsPromptly)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window ({ 0, 0, 1336, 776 });
    MacrosSlideOut page (processor);
    window.page.addAndMakeVisible (page);
    page.setBounds (window.getLocalBounds());
    ASSERT_TRUE (page.isShowing());
    quarlow::test::catchUp();

    const auto write = [&] (const char* id, float plain) {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    write ("performMode", 2.0f);
    write ("keyScale", 5.0f);
    write ("arpRate", 1.0f);
    auto& controls = page.getControls();
    // One tick of the strip's 24 Hz timer (42 ms) shows the mode; the boxes follow their
    // attachments' next update.
    controls.timerCallback();
    EXPECT_TRUE (controls.getModeButton (2).getToggleState());
    EXPECT_FALSE (controls.getModeButton (0).getToggleState());
    EXPECT_TRUE (pumpMessagesUntil (
        [&] { return controls.getKeyScaleBox().getSelectedId() == 6 && controls.getArpRateBox().getSelectedId() == 2; }));
    EXPECT_FALSE (controls.getRetriggerButton().isEnabled());

    if (const char* dir = std::getenv ("QUARLOW_SNAPSHOT_DIR"))
    {
        auto& scope = page.getScopeFrame().getScope();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return peakOf (scope.getSamples().data(), voiceScopeSamples) > 0.0f; }));
        for (const bool edit : { false, true })
        {
            if (edit)
                page.getEditTargetsButton().onClick();
            for (const float scale : { 0.75f, 1.0f, 1.5f })
            {
                // The page paints no background of its own: put it on the editor's.
                juce::Image image (juce::Image::ARGB, juce::roundToInt (1336 * scale), juce::roundToInt (776 * scale), true);
                {
                    juce::Graphics g (image);
                    g.fillAll (quarlow::ui::token (quarlow::ui::Token::bgGround));
                    g.drawImageAt (page.createComponentSnapshot (page.getLocalBounds(), true, scale), 0, 0);
                }
                const auto name = juce::String ("perform_page") + (edit ? "_edit_" : "_") + juce::String (scale, 2) + ".png";
                juce::FileOutputStream out (juce::File (dir).getChildFile (name));
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }
    }
}

TEST (PerformPageOnScreen, IdleLiveControlsAskForNoFramesUntilSomethingTheyShowMoves)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window ({ 0, 0, 1336, 200 });
    PerformControls controls (processor);
    window.page.addAndMakeVisible (controls);
    controls.setBounds (0, 0, 1336, 160);
    controls.timerCallback(); // the first tick catches up with the processor

    auto& spy = quarlow::test::RepaintSpy::attach (controls);
    for (int tick = 0; tick < 10; ++tick)
        controls.timerCallback();
    EXPECT_EQ (spy.requests, 0) << spy.area.toString() << (spy.whole ? " whole" : "");

    const struct
    {
        const char* id;
        float plain;
    } writes[] = { { "performMode", 1.0f }, { "octave", 3.0f } };
    for (const auto& w : writes)
    {
        spy.reset();
        auto* parameter = processor.apvts.getParameter (w.id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (w.plain));
        controls.timerCallback();
        EXPECT_GT (spy.requests, 0) << w.id;
    }
}
} // namespace
