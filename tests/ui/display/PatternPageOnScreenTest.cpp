// The Pattern page on a real window: its poll follows what the host and other pages change, and
// only while it shows.
#include "ui/FocusedWindow.h"
#include "ui/display/DisplayServerInput.h"
#include "ui/ValueControlTestSupport.h"
#include "ui/ComponentSearch.h"
#include "ui/UiTestSupport.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/views/PlayOverlay.h"

#include <cstdlib>
#include <functional>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::findButton;

using quarlow::test::hasDisplay;

// Puts the page in a desktop window of its own, without the editor around it. The page keeps
// working with the processor it is given, so the processor must outlive the window: in the tests
// it is a fixture member and the window a local.
struct PatternWindow : juce::Component
{
    explicit PatternWindow (QuarlowAudioProcessor& processor) : page (processor)
    {
        setSize (1336, 776);
        addAndMakeVisible (page);
        page.setBounds (getLocalBounds());
        addToDesktop (0);
        setVisible (true);
    }
    // The body runs before the page member is destroyed, so the native window is gone while the
    // page is still whole.
    ~PatternWindow() override { removeFromDesktop(); }

    // The page has no fill of its own: the editor's ground shows through.
    void paint (juce::Graphics& g) override { g.fillAll (quarlow::ui::token (quarlow::ui::Token::bgGround)); }

    PlayOverlay page;
};

// The tests drive the page by hand: they change the processor directly or run audio blocks on the
// test's own thread, then call timerCallback() for a tick of the poll. GoogleTest builds a new
// fixture for each test, so no pattern, latch or loop carries over.
class PatternPageOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";
        // prepareToPlay() does not itself record the rate and block size in the processor's base
        // class, so they are set first, as a host wrapper would do.
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        for (int step = 0; step < 8; ++step)
            processor.setPatternStep (step, 40, false, false, 0.8f);
    }

    // Takes a plain value such as 2 for a choice, converts it to the 0 to 1 range that hosts use
    // and notifies the listeners. The id must name an existing parameter, as the pointer is used
    // unchecked.
    void setParameter (const juce::String& id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // Runs one block of 256 samples, about 5.3 ms at 48 kHz, with the message at its first sample.
    // The block is finished on return, so its effects can be read at once. Tests that just need
    // time to pass send a controller message, which starts no note.
    void runBlockWith (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        processor.processBlock (buffer, midi);
    }

    QuarlowAudioProcessor processor;
};

TEST_F (PatternPageOnScreen, EachTickShowsWhatChangedElsewhere)
{
    PatternWindow window (processor);
    auto& page = window.page;
    // One change made outside the page, and a check that the page shows it after a tick.
    struct Row
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    // The order matters, because the rows share one processor and one page and build on what came
    // before: the second row stops the loop that the first started, and the sequencer row starts
    // with key 45 still held from the row above it.
    const Row rows[] = {
        { "loop started elsewhere", [&] { processor.setPreviewLoopEnabled (true); },
          [&] { return findButton (page, "STOP LOOP") != nullptr && page.getHeader().getSubtitle() == "Previewing loop"; } },
        { "loop stopped, sequencer on", [&] { processor.setPreviewLoopEnabled (false); setParameter ("performMode", 1.0f); },
          [&] { return page.getHeader().getSubtitle() == "Seq enabled on Perform"; } },
        { "arpeggiator on", [&] { setParameter ("performMode", 2.0f); },
          [&] { return page.getHeader().getSubtitle() == "Arp enabled on Perform"; } },
        { "pattern lock", [&] { processor.patternLock.store (true); },
          [&] { return findButton (page, "PATTERN LOCK")->getToggleState(); } },
        { "retrigger from the host", [&] { setParameter ("seqRetrigger", 1.0f); },
          [&] { return findButton (page, "RETRIG")->getToggleState(); } },
        { "host key held", [&] { setParameter ("performMode", 0.0f); runBlockWith (juce::MidiMessage::noteOn (1, 45, 0.8f)); },
          [&] { return page.getKeyboard().isNoteActive (45); } },
        { "sequencer sounding a step", [&] {
              setParameter ("performMode", 1.0f);
              runBlockWith (juce::MidiMessage::noteOn (1, 50, 0.8f));
              // 60 blocks of 256 samples are 15360 samples, or 320 ms. A sixteenth at 120 bpm
              // lasts 125 ms, so the sequence has moved past its first step.
              for (int i = 0; i < 60; ++i) // past the first sixteenth at 120 bpm
                  runBlockWith (juce::MidiMessage::controllerEvent (1, 2, 0));
          },
          [&] { return processor.getCurrentPerformNote() >= 0 && page.getKeyboard().isNoteLatched (processor.getCurrentPerformNote()); } },
    };
    for (const auto& row : rows)
    {
        row.change();
        // A single tick must be enough for the change to show.
        page.timerCallback();
        EXPECT_TRUE (row.shown()) << row.what;
    }
}

TEST_F (PatternPageOnScreen, TheSubtitleFollowsTheLoopStartedAndStoppedByClicks)
{
    PatternWindow window (processor);
    // Clicks sent before the window manager has placed the window land beside it.
    ASSERT_TRUE (quarlow::test::showFocusedWindow (window, window.getWidth(), window.getHeight()));
    quarlow::test::DisplayServerInput user;
    auto& header = window.page.getHeader();
    // Buttons are found by their text, and this one reads STOP LOOP while the loop runs. It is
    // looked up once, before the first click, and the pointer is kept.
    auto* loop = findButton (window.page, "PREVIEW LOOP");
    auto* allOff = findButton (window.page, "ALL OFF");
    ASSERT_NE (loop, nullptr);
    ASSERT_NE (allOff, nullptr);
    // The idle subtitle is remembered rather than spelled out, so the test holds whatever its
    // wording, provided it differs from the loop's.
    const auto ready = header.getSubtitle();
    ASSERT_NE (ready, "Previewing loop");

    user.click (*loop);
    EXPECT_TRUE (processor.isPreviewLoopEnabled());
    EXPECT_EQ (header.getSubtitle(), "Previewing loop");

    // ALL OFF has to stop the loop in the processor and also bring back the loop button's text and
    // the idle subtitle.
    user.click (*allOff);
    EXPECT_FALSE (processor.isPreviewLoopEnabled());
    EXPECT_EQ (loop->getButtonText(), "PREVIEW LOOP");
    EXPECT_EQ (header.getSubtitle(), ready);
    // And it stays so through the page's own ticks.
    window.page.timerCallback();
    EXPECT_EQ (header.getSubtitle(), ready);
}

// While hidden, the page must leave its widgets as they were even when ticked; becoming visible
// must then reread the processor by itself, with no tick called in between.
TEST_F (PatternPageOnScreen, HiddenPageIgnoresTicksAndRereadsWhenShown)
{
    PatternWindow window (processor);
    auto& page = window.page;
    page.setVisible (false);
    processor.setPreviewLoopEnabled (true);
    page.timerCallback();
    EXPECT_EQ (findButton (page, "STOP LOOP"), nullptr);

    // Step 9 lies beyond the eight steps written in SetUp, and it changes while the page is
    // hidden, so the grid has to pick it up on being shown.
    processor.setPatternStep (9, 55, false, false, 0.8f);
    page.setVisible (true);
    EXPECT_NE (findButton (page, "STOP LOOP"), nullptr);
    EXPECT_EQ (page.getGrid().getStep (9).note, 55);
}

TEST_F (PatternPageOnScreen, APreviewedNoteStaysLitUntilItEnds)
{
    PatternWindow window (processor);
    auto& page = window.page;
    auto& grid = page.getGrid();
    // Calls the grid's callback directly, in place of a preview started in the grid. No audio
    // block runs in this test, so the key must stay lit without the processor having played
    // anything, and the ticks must not clear it.
    grid.onPreviewNoteOn (50, 0.85f);
    for (int tick = 0; tick < 3; ++tick)
    {
        page.timerCallback();
        EXPECT_TRUE (page.getKeyboard().isNoteActive (50)) << "tick " << tick;
    }
    grid.onPreviewNoteOff (50);
    page.timerCallback();
    EXPECT_FALSE (page.getKeyboard().isNoteActive (50));
}

TEST_F (PatternPageOnScreen, TheSoundingNoteIsMarkedAgainWhenThePageShowsAgain)
{
    PatternWindow window (processor);
    auto& page = window.page;
    setParameter ("performMode", 1.0f);
    runBlockWith (juce::MidiMessage::noteOn (1, 50, 0.8f));
    for (int i = 0; i < 60; ++i) // past the first sixteenth at 120 bpm
        runBlockWith (juce::MidiMessage::controllerEvent (1, 2, 0));
    // The note is read from the processor rather than worked out from key and step; -1 would mean
    // that nothing sounds.
    const int sounding = processor.getCurrentPerformNote();
    ASSERT_GE (sounding, 0);
    page.timerCallback();
    ASSERT_TRUE (page.getKeyboard().isNoteLatched (sounding));

    page.setVisible (false); // another page is chosen while the sequence plays on
    // No block runs between hiding and showing, so the same note is still sounding. A poll that
    // marked keys just when the note changed would see no change here and leave the key unmarked.
    page.setVisible (true);
    page.timerCallback();
    EXPECT_EQ (processor.getCurrentPerformNote(), sounding);
    EXPECT_TRUE (page.getKeyboard().isNoteLatched (sounding));
}

TEST_F (PatternPageOnScreen, LatchedKeysShowWhatTheLatchStillHolds)
{
    for (int step = 0; step < 8; ++step)
        processor.setPatternStep (step, step % 2 == 0 ? 60 : 62, false, false, 0.8f); // 48 and 50 from key 48
    setParameter ("performMode", 1.0f);
    // The latch is on before the key is tapped, so the note stays held after its release and the
    // sequence keeps running.
    processor.setLatchNotes (true);
    PatternWindow window (processor);
    auto& page = window.page;
    auto& keys = page.getKeyboard();
    keys.onNoteOn (48, 0.8f);
    keys.onNoteOff (48);
    // Plays until the sequence sounds the given note, then ticks the page once so that the
    // keyboard shows that moment. It gives up after 200 blocks, about 1.07 s or eight sixteenths
    // at 120 bpm, which covers both alternating notes; the result tells whether the note was
    // reached.
    const auto playUntil = [&] (int note) {
        for (int i = 0; i < 200 && processor.getCurrentPerformNote() != note; ++i)
            runBlockWith (juce::MidiMessage::controllerEvent (1, 2, 0));
        page.timerCallback();
        return processor.getCurrentPerformNote() == note;
    };
    ASSERT_TRUE (playUntil (48));
    // Once 50 sounds, 48 no longer does, so a mark still on key 48 must come from the latch and
    // not from the sounding note.
    ASSERT_TRUE (playUntil (50));
    EXPECT_TRUE (keys.isNoteLatched (48)) << "the sequence moved on; the key is still latched";
    EXPECT_TRUE (keys.isNoteActive (48));

    // The host's all-notes-off ends the latch and lets go of every held note.
    runBlockWith (juce::MidiMessage::allNotesOff (1));
    ASSERT_FALSE (processor.latchNotes.load());
    page.timerCallback();
    EXPECT_FALSE (keys.isNoteActive (48));
    EXPECT_FALSE (keys.isNoteLatched (48));
}

// The host's all-notes-off ends the latch between two ticks of the page's poll: a key tapped in
// that gap is a plain key again in the processor, so its release must reach it.
TEST_F (PatternPageOnScreen, AKeyTappedJustAfterTheLatchEndsIsReleased)
{
    processor.setLatchNotes (true);
    PatternWindow window (processor);
    auto& page = window.page;
    auto& keys = page.getKeyboard();
    // This tick lets the page learn that the latch is on, which sets up the stale state the test
    // needs.
    page.timerCallback();

    runBlockWith (juce::MidiMessage::allNotesOff (1));
    ASSERT_FALSE (processor.latchNotes.load());
    keys.onNoteOn (45, 0.8f);
    // The page has had no tick since the latch ended, so its last news is that the latch is on.
    // The release must be passed on all the same.
    keys.onNoteOff (45);
    page.timerCallback(); // the page learns the latch is off
    // One more block gives the processor the chance to act on the release before its state is
    // read.
    runBlockWith (juce::MidiMessage::controllerEvent (1, 2, 0));
    // Held notes are kept as bits, so note 45 is bit 45 of the first word.
    EXPECT_FALSE (((processor.heldNoteMask[0].load() >> 45) & 1u) != 0) << "key 45 is up but its note holds";
    EXPECT_EQ (processor.engine.getCurrentNote(), -1);
}

TEST_F (PatternPageOnScreen, ClearingKeepsTheRunningLoopsPlayhead)
{
    processor.clearPattern(); // nothing to ask about: CLEAR clears at once
    PatternWindow window (processor);
    auto& page = window.page;
    processor.setPreviewLoopEnabled (true);
    for (int i = 0; i < 60; ++i) // past the first sixteenth at 120 bpm
        runBlockWith (juce::MidiMessage::controllerEvent (1, 2, 0));
    const int step = processor.getCurrentPatternStep();
    ASSERT_GE (step, 0);
    page.timerCallback();
    ASSERT_EQ (page.getGrid().getPlayheadStep(), step);

    findButton (page, "CLEAR")->triggerClick();
    // triggerClick() posts the click as a message, so the queue has to be worked off before CLEAR
    // has taken effect. No audio block runs meanwhile, which is why the playhead is expected at
    // the same step.
    quarlow::test::catchUp();
    page.timerCallback();
    EXPECT_EQ (page.getGrid().getPlayheadStep(), step);
}

// Writes the page at the editor's three scales for a look at the layout; not run by default.
TEST_F (PatternPageOnScreen, SnapshotsAtEachScale)
{
    const char* folder = std::getenv ("QUARLOW_SNAPSHOT_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";
    processor.setPatternStep (0, 48, false, true, 0.9f);
    processor.setPatternStep (1, 48, true, false, 0.7f);
    PatternWindow window (processor);
    juce::File dir (folder);
    dir.createDirectory();
    for (const float scale : { 0.75f, 1.0f, 1.5f })
    {
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, scale);
        auto file = dir.getChildFile ("PatternPage@" + juce::String (scale) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    processor.clearPattern();
    // Called directly to make the page reread the cleared pattern without being hidden and shown.
    window.page.visibilityChanged();
    const auto empty = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    auto file = dir.getChildFile ("PatternPageEmpty.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (empty, out);
}
} // namespace
