/*
 * Tests the macro page of the synth editor at three levels: text and layout functions called
 * directly, the control strip against the processor's parameters, and the whole page in normal and
 * edit mode. Tests that need widgets build a Page, which brings its own processor. State is
 * changed either on the processor, with setPlain or its setters, or through a click that is run
 * before the next assertion. A HostGestureLog opened just before the step under test then tells
 * which gestures and changes that step caused.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "ui/views/MacrosSlideOut.h"
#include "ui/views/PerformControlsLayout.h"
#include "ui/views/PerformPageLayout.h"
#include "ui/views/PerformValueText.h"

#include <gtest/gtest.h>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;

// The expected rectangles of the layout test derive from this size: four cards with three gaps of
// 8 are (1336 - 24) / 4 = 328 wide each.
constexpr int pageWidth = 1336; // the editor's workspace
constexpr int pageHeight = 776;

// The order of the members matters: JUCE must be initialised before the processor and the widgets
// exist, and since members are destroyed in reverse, the page goes before the processor it was
// built on.
struct Page
{
    const juce::ScopedJuceInitialiser_GUI gui;
    quarlow::test::ClearedMatrix m;
    QuarlowAudioProcessor& processor = m.processor;
    // Held by pointer so that a test can destroy the page while the processor lives on.
    std::unique_ptr<MacrosSlideOut> page = std::make_unique<MacrosSlideOut> (processor);

    Page()
    {
        page->setBounds (0, 0, pageWidth, pageHeight);
        page->setVisible (true); // as the workspace shows its front page
    }

    void click (juce::Button& button) { button.triggerClick(); pumpClicks(); }
    // triggerClick posts the click; run it.
    static void pumpClicks() { quarlow::test::catchUp(); }
};

TEST (PerformPage, OctaveAndGlideTexts)
{
    struct OctaveText
    {
        const char* choice;
        const char* shown;
    };
    // The chip text keeps the sign, drops the "oct " prefix and surrounding spaces, and reads an
    // empty choice as 0.
    for (const auto c : { OctaveText { "+1", "+1" }, OctaveText { "-2", "-2" }, OctaveText { "", "0" }, OctaveText { "oct 1", "1" },
                          OctaveText { " 0 ", "0" } })
        EXPECT_EQ (octaveChipText (c.choice), juce::String (c.shown)) << c.choice;

    struct Typed
    {
        const char* text;
        int index;
    };
    // The parsed result is the index of the choice, not the octave: octave + 2, limited to 0..4.
    // So "oct -1" gives 1, "3" would give 5 and stops at 4, and "-5" would give -3 and stops at 0.
    for (const auto c : { Typed { "oct 1", 3 }, Typed { "1", 3 }, Typed { "+1", 3 }, Typed { "3", 4 }, Typed { "-5", 0 },
                          Typed { "oct -1", 1 }, Typed { " 0", 2 } })
    {
        const auto parsed = parseOctaveChipText (c.text);
        ASSERT_TRUE (parsed.has_value()) << c.text;
        EXPECT_EQ (*parsed, (double) c.index) << c.text;
    }
    // Text without a number gives no value at all, which keeps it apart from a typed 0, whose
    // index is 2.
    EXPECT_FALSE (parseOctaveChipText ("up").has_value());

    struct Glide
    {
        double seconds;
        const char* text;
    };
    // Milliseconds are rounded to whole numbers, and the unit is chosen before rounding: 0.9996 s
    // is 999.6 ms and still below a second, so it reads "1000 ms" and not "1.00 s".
    for (const auto c : { Glide { 0.0, "0 ms" }, Glide { 0.0004, "0 ms" }, Glide { 0.06, "60 ms" }, Glide { 0.9996, "1000 ms" },
                          Glide { 1.25, "1.25 s" }, Glide { 2.0, "2.00 s" } })
        EXPECT_EQ (glideTimeText (c.seconds), juce::String (c.text)) << c.seconds;
}

TEST (PerformPage, OctaveChipShowsTheChoiceOfTheParameter)
{
    Page f;
    // The plain value is the choice index, so 3 stands for octave +1. The chips are read without a
    // call to refreshFromProcessor in between.
    setPlain (f.processor, "octave", 3.0f);
    EXPECT_EQ (f.page->getControls().getOctaveChip().paintSpec().valueText, "+1");
    setPlain (f.processor, "glideTime", 0.06f);
    EXPECT_EQ (f.page->getControls().getGlideChip().paintSpec().valueText, "60 ms");
}

TEST (PerformPage, PlaybackModeButtonsWriteOneGestureAndOnlyOnChange)
{
    Page f;
    auto& controls = f.page->getControls();
    {
        HostGestureLog log (f.processor);
        f.click (controls.getModeButton (1));
        EXPECT_EQ (plainValue (f.processor, "performMode"), 1.0f);
        EXPECT_EQ (log.of ("performMode").begins, 1);
        EXPECT_EQ (log.of ("performMode").ends, 1);
        EXPECT_TRUE (log.balanced()) << log.describe();
        EXPECT_TRUE (controls.getModeButton (1).getToggleState());
        EXPECT_FALSE (controls.getModeButton (0).getToggleState());
    }
    {
        // A new log, so that the counts below belong to the second click alone.
        HostGestureLog log (f.processor);
        f.click (controls.getModeButton (1));
        // Clicking the mode that is already active must not reach the host, not even as an empty
        // gesture, and must leave the button lit instead of toggling it off.
        EXPECT_EQ (log.totalChanges(), 0) << log.describe();
        EXPECT_EQ (log.of ("performMode").begins, 0);
        EXPECT_TRUE (controls.getModeButton (1).getToggleState());
    }
}

TEST (PerformPage, RetriggerOnlyWorksInSequencerMode)
{
    Page f;
    auto& controls = f.page->getControls();
    struct Case
    {
        int mode;
        bool enabled;
    };
    // Mode 1 is the sequencer. The modes on both sides of it are tried, so a check such as "mode
    // is not 0" would fail at 2.
    for (const auto c : { Case { 0, false }, Case { 1, true }, Case { 2, false } })
    {
        setPlain (f.processor, "performMode", (float) c.mode);
        controls.refreshFromProcessor();
        auto& retrig = controls.getRetriggerButton();
        EXPECT_EQ (retrig.isEnabled(), c.enabled) << c.mode;
        EXPECT_EQ (retrig.getTooltip().contains ("(requires sequencer mode)"), ! c.enabled) << c.mode;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (controls.getModeButton (i).getToggleState(), i == c.mode) << c.mode;
    }

    // The loop above ends in mode 2, where the button is disabled, and a disabled JUCE button
    // ignores triggerClick. Without going back to mode 1 the click would do nothing.
    setPlain (f.processor, "performMode", 1.0f);
    controls.refreshFromProcessor();
    HostGestureLog log (f.processor);
    f.click (controls.getRetriggerButton());
    EXPECT_EQ (plainValue (f.processor, "seqRetrigger"), 1.0f);
    EXPECT_EQ (log.of ("seqRetrigger").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();
}

TEST (PerformPage, LoopAndLatchButtonsDriveTheProcessorAndFollowIt)
{
    Page f;
    auto& controls = f.page->getControls();
    f.click (controls.getPreviewLoopButton());
    EXPECT_TRUE (f.processor.isPreviewLoopEnabled());
    controls.refreshFromProcessor();
    EXPECT_EQ (controls.getPreviewLoopButton().getButtonText(), "STOP LOOP");
    // A running preview loop takes the caption over from the playback mode.
    EXPECT_EQ (controls.modeCaption(), "Preview loop running");

    // Here the processor changes without the button, so the button has to learn of it from the
    // refresh.
    f.processor.setPreviewLoopEnabled (false);
    controls.refreshFromProcessor();
    EXPECT_EQ (controls.getPreviewLoopButton().getButtonText(), "PREVIEW LOOP");
    EXPECT_FALSE (controls.getPreviewLoopButton().getToggleState());

    f.click (controls.getLatchButton());
    EXPECT_TRUE (f.processor.latchNotes.load());
    f.processor.setLatchNotes (false);
    controls.refreshFromProcessor();
    EXPECT_FALSE (controls.getLatchButton().getToggleState());

    const std::pair<int, const char*> captions[] = { { 0, "Off - play the synth directly" },
                                                     { 1, "Seq - pattern follows held notes" },
                                                     { 2, "Arp - arpeggiates held notes" } };
    // This needs the preview loop off, as it is since the call above, because its own caption
    // would otherwise stand in place of these.
    for (const auto& [mode, caption] : captions)
    {
        setPlain (f.processor, "performMode", (float) mode);
        EXPECT_EQ (controls.modeCaption(), caption);
    }
}

TEST (PerformPage, VariationAmountCyclesAndReachesEveryCard)
{
    Page f;
    auto& amount = f.page->getAmountButton();
    EXPECT_EQ (amount.getButtonText(), "30%");
    // Starting at 30%, the amounts go 60, 15, 30 and 60 again; the fourth click shows that the
    // cycle goes on after a full round.
    for (const auto* expected : { "60%", "15%", "30%", "60%" })
    {
        f.click (amount);
        EXPECT_EQ (amount.getButtonText(), expected);
        // The page and its cards each report an amount, and these must agree after every click, or
        // a card would work with another amount than the button shows.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (f.page->getCard (i).getVariationAmount(), f.page->getVariationAmount());
    }
}

TEST (PerformPage, StripRowsFollowTheirGroups)
{
    const auto l = layoutPerformControls ({ 0, 0, 1320, performControlsHeight });
    struct Expected
    {
        const char* name;
        juce::Rectangle<int> actual, expected;
    };
    // The vertical positions add up from the top: heading 24, gap 4, controls 48, gap 8, then the
    // same again, so the second row of controls starts at 84 + 24 + 4 = 112 and ends at 160.
    // Controls in a group are 8 apart and groups 16: VOICE ends at 328 and PHRASE starts at 344.
    // The caption is set against the right edge, 1104 + 216 = 1320.
    const Expected cases[] = {
        { "VOICE", l.voiceHeading, { 0, 0, 328, 24 } },        { "PHRASE", l.phraseHeading, { 344, 0, 216, 24 } },
        { "PLAYBACK MODE", l.modeHeading, { 576, 0, 160, 24 } }, { "caption", l.modeCaption, { 1104, 0, 216, 24 } },
        { "OCT", l.octave, { 0, 28, 104, 48 } },                { "GLIDE", l.glide, { 112, 28, 104, 48 } },
        { "LEGATO", l.legato, { 224, 28, 104, 48 } },           { "PREVIEW LOOP", l.previewLoop, { 344, 28, 104, 48 } },
        { "LATCH", l.latch, { 456, 28, 104, 48 } },             { "OFF", l.modes[0], { 576, 28, 48, 48 } },
        { "ARP mode", l.modes[2], { 688, 28, 48, 48 } },        { "RETRIG", l.retrigger, { 752, 28, 104, 48 } },
        { "release", l.release, { 864, 28, 160, 48 } },         { "KEY", l.keyHeading, { 0, 84, 272, 24 } },
        { "ARP", l.arpHeading, { 288, 84, 1032, 24 } },         { "root", l.keyRoot, { 0, 112, 104, 48 } },
        { "scale", l.keyScale, { 112, 112, 160, 48 } },         { "pattern", l.arpPattern, { 288, 112, 160, 48 } },
        { "rate", l.arpRate, { 456, 112, 104, 48 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name;

    // Narrow: nothing negative, nothing outside.
    const juce::Rectangle<int> narrow { 0, 0, 300, performControlsHeight };
    const auto s = layoutPerformControls (narrow);
    // An empty rectangle is accepted as a control that found no room; one that is not empty must
    // lie wholly inside the strip.
    for (const auto& r : { s.octave, s.legato, s.latch, s.modes[2], s.retrigger, s.release, s.arpRate, s.modeCaption })
        EXPECT_TRUE (r.isEmpty() || narrow.contains (r)) << r.toString();
}

// Every visible child inside the page and apart from the others.
void expectNoOverlap (juce::Component& page)
{
    // Hidden and empty children are left out, since the scope and the inspector take turns and the
    // one not shown may keep old bounds. Only direct children are compared, not what they contain.
    std::vector<juce::Component*> shown;
    for (auto* child : page.getChildren())
        if (child->isVisible() && ! child->getBounds().isEmpty())
            shown.push_back (child);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_TRUE (page.getLocalBounds().contains (shown[i]->getBounds())) << shown[i]->getTitle() << " " << shown[i]->getBounds().toString();
        // Starting at i + 1 compares each pair once and never a child with itself.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                << shown[i]->getTitle() << " " << shown[i]->getBounds().toString() << " / " << shown[j]->getTitle() << " "
                << shown[j]->getBounds().toString();
    }
}

TEST (PerformPage, HeaderActionsAreReachableAndEditModeSwapsScopeForInspector)
{
    Page f;
    auto& page = *f.page;
    // The cast gives both buttons one type, which the braced list needs.
    for (auto* action : { (juce::Component*) &page.getEditTargetsButton(), (juce::Component*) &page.getResetButton() })
    {
        // Screen positions are used so that the point is right in page coordinates however deep
        // the button is nested. getComponentAt returns the component on top there, so anything
        // covering the button fails the test.
        const auto centre = action->getScreenBounds().getCentre() - page.getScreenPosition();
        EXPECT_EQ (page.getComponentAt (centre), action) << action->getTitle();
    }
    EXPECT_TRUE (page.getScopeFrame().isVisible());
    EXPECT_GE (page.getScopeFrame().getHeight(), 104);
    EXPECT_FALSE (page.getInspector().isVisible());
    expectNoOverlap (page);

    f.click (page.getEditTargetsButton());
    EXPECT_EQ (page.getEditTargetsButton().getButtonText(), "HIDE EDIT");
    EXPECT_EQ (page.getEditTargetsButton().getVariant(), 1);
    EXPECT_FALSE (page.getScopeFrame().isVisible());
    EXPECT_TRUE (page.getInspector().isVisible());
    EXPECT_TRUE (page.getWhatThisChangesLabel().isVisible());
    // The same 300 that layoutPerformPage gives the inspector in edit mode, placed flush with the
    // bottom of the content.
    EXPECT_EQ (page.getInspector().getHeight(), 300);
    EXPECT_EQ (page.getInspector().getBottom(), page.getContentBounds().getBottom());
    EXPECT_GT (page.getCard (0).getHeight(), 0);
    expectNoOverlap (page);

    // The same button leads back, so its text and both panels must return to their first state.
    f.click (page.getEditTargetsButton());
    EXPECT_EQ (page.getEditTargetsButton().getButtonText(), "EDIT TARGETS");
    EXPECT_TRUE (page.getScopeFrame().isVisible());
    EXPECT_FALSE (page.getInspector().isVisible());
}

TEST (PerformPage, ResetZeroesEveryMacroInOneGestureEachAndKeepsTheTargets)
{
    Page f;
    // A target is set beforehand to show that the reset clears values but not assignments.
    setPlain (f.processor, "macro2Target1Dest", (float) f.m.cutoff);
    for (int i = 0; i < 4; ++i)
    {
        // The macros get 0.25, 0.5, 0.75 and 1.0, so none is at zero already and each reset is a
        // real change.
        f.processor.setMacroValue (i, 0.25f * (float) (i + 1), 0);
        f.processor.setMacroValue (i, 0.25f * (float) (i + 1), 2);
    }
    // Opened after the set-up, so that the gestures of setMacroValue are not counted with those of
    // the reset.
    HostGestureLog log (f.processor);
    f.click (f.page->getResetButton());
    for (int i = 0; i < 4; ++i)
    {
        // Parameter ids count from one: index 0 is "macro1Value".
        const auto id = "macro" + juce::String (i + 1) + "Value";
        EXPECT_EQ (f.processor.getMacroValue (i), 0.0f) << id;
        EXPECT_EQ (log.of (id).begins, 1) << id;
        EXPECT_EQ (log.of (id).ends, 1) << id;
    }
    EXPECT_EQ (plainValue (f.processor, "macro2Target1Dest"), (float) f.m.cutoff);
}

TEST (PerformPage, DestroyingThePageSendsNothingAndLeavesPlayingAlone)
{
    Page f;
    f.processor.prepareToPlay (48000.0, 512);
    f.processor.setLatchNotes (true);
    f.processor.setPreviewLoopEnabled (true);
    f.processor.setMacroValue (1, 0.5f, 0);
    f.processor.setMacroValue (1, 0.5f, 2);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.8f), 0);
    f.processor.processBlock (buffer, midi);
    // Asserted first, since the checks after the page is gone mean nothing unless the note was
    // held before.
    ASSERT_EQ (f.processor.lastHeldNote.load(), 40);

    HostGestureLog log (f.processor);
    f.page.reset();
    // Runs messages the page may have left in the queue, so that a late effect of its destruction
    // is caught too.
    quarlow::test::catchUp();
    // The second block carries no notes, so note 40 can only still be held from the first one.
    midi.clear();
    f.processor.processBlock (buffer, midi);
    EXPECT_EQ (f.processor.lastHeldNote.load(), 40);
    EXPECT_TRUE (f.processor.latchNotes.load());
    EXPECT_TRUE (f.processor.isPreviewLoopEnabled());
    EXPECT_EQ (f.processor.getMacroValue (1), 0.5f);
    EXPECT_EQ (log.totalChanges(), 0) << log.describe();
}

TEST (PerformPage, PageLayoutFillsTheContentHeightInBothModes)
{
    const juce::Rectangle<int> content { 0, 0, pageWidth, pageHeight };
    const auto normal = layoutPerformPage (content, false);
    EXPECT_EQ (normal.header, juce::Rectangle<int> (0, 0, pageWidth, 48));
    // Header 48 and gap 8 put the strip at 56; its 160 and a gap of 16 put the scope at 56 + 160 +
    // 16 = 232.
    EXPECT_EQ (normal.strip, juce::Rectangle<int> (0, 56, pageWidth, 160));
    EXPECT_EQ (normal.scope.getY(), 232);
    EXPECT_EQ (normal.cards[3].getBottom(), pageHeight);
    EXPECT_EQ (normal.amount, juce::Rectangle<int> (pageWidth - 48, normal.scope.getBottom() + 16, 48, 48));
    // The two buttons are 48 wide and 8 apart, hence the shift by 56.
    EXPECT_EQ (normal.variate, normal.amount.translated (-56, 0));
    EXPECT_EQ (normal.macrosLabel.getRight(), normal.variate.getX() - 8);
    EXPECT_TRUE (normal.inspector.isEmpty());
    EXPECT_EQ (normal.cards[0].getWidth(), (pageWidth - 24) / 4);
    EXPECT_EQ (normal.cards[3].getRight(), pageWidth);

    const auto edit = layoutPerformPage (content, true);
    EXPECT_TRUE (edit.scope.isEmpty());
    EXPECT_EQ (edit.cards[0].getHeight(), 140);
    EXPECT_EQ (edit.whatLabel.getHeight(), 24);
    // The inspector takes the lowest 300, from 776 - 300 = 476 down, across the full width.
    EXPECT_EQ (edit.inspector, juce::Rectangle<int> (0, pageHeight - 300, pageWidth, 300));

    // A short page: the scope keeps its minimum.
    EXPECT_EQ (layoutPerformPage ({ 0, 0, 800, 400 }, false).scope.getHeight(), 104);
}
} // namespace
