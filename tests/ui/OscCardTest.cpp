/*
 * Drives an oscillator card against a real processor and checks its geometry, what it shows, dims
 * or disables for each wave, level and relation, and what its power toggle and copy write back.
 * The fixture holds one processor and two cards, which a test builds itself so that it can choose
 * the parameter values they start from. A write through setPlain is in the processor at once,
 * while a card that already exists is checked for visibility, enablement and power state after
 * deliver has run. oscRelation is 0 for split, 1 for LINKED and 2 for CLONE.
 */
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/Toast.h"
#include "ui/widgets/OscCard.h"

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::test::deliver;
// Joined to "osc1" or "osc2", these give the ids a copy must carry over. The copy test ignores
// other ids beginning with "osc1" when it counts stray changes, so a new oscillator parameter is
// checked only once it is listed here.
const char* const suffixes[] = { "Wave", "DcwDepth", "DcwAttack", "DcwDecay", "DcwSustain", "DcwRelease",
                                 "Level", "PulseWidth", "Semitone", "Fine" };

struct CardFixture : ::testing::Test
{
    // Declared before the cards, so it is destroyed after them; they are constructed on a
    // reference to it.
    QuarlowAudioProcessor processor;
    std::unique_ptr<OscCard> a, b;

    // Called by the test, not by a SetUp, since some tests need levels, waves or the relation in
    // place before the constructors run.
    void build()
    {
        a = std::make_unique<OscCard> (processor, 1);
        b = std::make_unique<OscCard> (processor, 2);
        a->setSize (440, 216);
        b->setSize (440, 216);
    }
};

// The widths add up as 16 + 296 + 8 + 104 + 16 = 440. Down the left column, 40 + 92 + 8 + 36 + 8 +
// 24 = 208, and down the right one 40 + 86 + 8 + 74 = 208, so both end 8 px above the bottom edge.
TEST (OscCardLayout, RectanglesOfA440By216Card)
{
    const auto layout = layoutOscCard ({ 0, 0, 440, 216 });
    EXPECT_EQ (layout.rects[OscCardLayout::header], juce::Rectangle<int> (16, 8, 408, 24));
    EXPECT_EQ (layout.rects[OscCardLayout::waveView], juce::Rectangle<int> (16, 40, 296, 92));
    EXPECT_EQ (layout.rects[OscCardLayout::waveStrip], juce::Rectangle<int> (16, 140, 296, 36));
    EXPECT_EQ (layout.rects[OscCardLayout::scrubRow], juce::Rectangle<int> (16, 184, 296, 24));
    EXPECT_EQ (layout.rects[OscCardLayout::shapeBox], juce::Rectangle<int> (320, 40, 104, 86));
    EXPECT_EQ (layout.rects[OscCardLayout::levelBox], juce::Rectangle<int> (320, 134, 104, 74));
    // The two 16 px side insets use up all of a 32 px width, so each rectangle must come back
    // empty, not with a negative size.
    for (const auto& r : layoutOscCard ({ 0, 0, 32, 100 }).rects)
        EXPECT_TRUE (r.isEmpty());
}

TEST_F (CardFixture, TitlesSyncAndPulseWidthOnlyForPulseWaves)
{
    build();
    EXPECT_EQ (a->getTitle(), "Oscillator A panel");
    EXPECT_EQ (a->getCopyButton().getButtonText(), "Copy from B");
    EXPECT_EQ (a->getSyncToggle(), nullptr);
    ASSERT_NE (b->getSyncToggle(), nullptr);
    EXPECT_EQ (a->getDcwView().getBounds(), juce::Rectangle<int> (16, 40, 296, 92));
    // The strip's component reaches past its layout rectangle by the focus margin on each side,
    // while its first cell must still start at the rectangle's own corner. Cell positions are
    // relative to the strip, hence the sum in the next check.
    EXPECT_EQ (a->getWaveStrip().getBounds(), juce::Rectangle<int> (16, 140, 296, 36).expanded (WaveStrip::focusMargin));
    EXPECT_EQ (a->getWaveStrip().getCell (0).getBounds().getPosition() + a->getWaveStrip().getPosition(), juce::Point<int> (16, 140));

    for (int wave = 0; wave < 10; ++wave)
    {
        setPlain (processor, "osc1Wave", (float) wave);
        deliver();
        const auto shown = wave == 1 || wave == 2 || wave == 8 || wave == 9;
        EXPECT_EQ (a->getPulseWidthField().isVisible(), shown) << wave;
        // A hidden field must give up its bounds too. Nothing here calls resized, so the card has
        // to lay the row out again by itself when the wave changes.
        EXPECT_EQ (a->getPulseWidthField().getBounds().isEmpty(), ! shown) << wave;
    }
}

TEST_F (CardFixture, ScrubFieldsShowTheirWidestValuesBesideTheirLabels)
{
    build();
    setPlain (processor, "osc1Wave", 1.0f); // a wave with PW, so the row holds all three
    deliver();
    a->resized();
    struct Case { tessik::widgets::ScrubField& field; const char* id; float widest; };
    // Each value is the longest text its field has to fit, with a minus sign and two digits for
    // the two tunings.
    const Case cases[] = {
        { a->getSemitoneField(), "osc1Semitone", -24.0f },
        { a->getFineField(), "osc1Fine", -50.0f },
        { a->getPulseWidthField(), "osc1PulseWidth", 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        setPlain (processor, c.id, c.widest);
        // The image is thrown away; the paint is there so that the text bounds are read after the
        // field was drawn with the new value.
        quarlow::test::paintComponent (*a);
        // The value text starts after the label's ink (8 px inset), not cut or drawn under it.
        const auto labelEnd = 8 + (int) std::ceil (tessik::type::font (13).getStringWidthFloat (c.field.getTitle().toUpperCase()));
        // Both sides are in the field's own coordinates, which is why the right limit below uses
        // its width and not its right edge.
        EXPECT_GE (c.field.getValueTextBounds().getX(), labelEnd) << c.field.getBounds().toString();
        EXPECT_LE (c.field.getValueTextBounds().getRight(), c.field.getWidth() - 8);
        EXPECT_TRUE (a->getLocalBounds().contains (c.field.getBounds()));
    }
}

TEST_F (CardFixture, PowerOffAndBackAndAStartOffCardRestoresZeroDecibels)
{
    // Set before build so that B's card starts at -90 dB, the off level, and has never seen a
    // level it could return to.
    setPlain (processor, "osc1Level", -12.0f);
    setPlain (processor, "osc2Level", -90.0f);
    setPlain (processor, "osc1Wave", 1.0f); // a wave with a pulse width: PW shows
    build();
    ASSERT_TRUE (a->getPulseWidthField().isVisible());
    EXPECT_FALSE (a->getIsOff());
    EXPECT_TRUE (b->getIsOff());
    EXPECT_EQ (b->getTitleHeader().getSubtitle(), "OFF");
    // JUCE keeps a component's alpha in eight bits, so 0.14 reads back as 36/255, about 0.141; the
    // tolerance covers that rounding.
    EXPECT_NEAR (b->getDcwView().getAlpha(), 0.14f, 0.003f);

    a->togglePower();
    // The toggle writes the parameter directly, so its value can be read before deliver; the
    // card's own look follows only after it.
    EXPECT_FLOAT_EQ (plainValue (processor, "osc1Level"), -90.0f);
    deliver();
    EXPECT_TRUE (a->getIsOff());
    EXPECT_EQ (a->getLevelKnob().formatValue (-90.0), "OFF");
    EXPECT_NEAR (a->getDcwView().getAlpha(), 0.14f, 0.003f);
    EXPECT_NEAR (a->getPowerButton().getAlpha(), 1.0f, 0.003f);
    EXPECT_NEAR (a->getLevelKnob().getAlpha(), 1.0f, 0.003f) << "LVL stays usable";
    EXPECT_NEAR (a->getPulseWidthField().getAlpha(), 0.85f, 0.003f);
    a->togglePower();
    // A was on at -12 dB when it was switched off, so that level comes back and not a default.
    EXPECT_FLOAT_EQ (plainValue (processor, "osc1Level"), -12.0f);
    deliver();
    EXPECT_NEAR (a->getDcwView().getAlpha(), 1.0f, 0.003f);
    EXPECT_NEAR (a->getPulseWidthField().getAlpha(), 1.0f, 0.003f) << "back on, PW is no longer dimmed";

    // B has been off since it was built, so there is no earlier level to restore and it comes on
    // at 0 dB.
    b->togglePower();
    EXPECT_FLOAT_EQ (plainValue (processor, "osc2Level"), 0.0f);
}

TEST_F (CardFixture, CloneFreezesOnlyBsCardAndLinkedMarksBoth)
{
    // Both waves have a pulse width, so both PW fields are showing when the clone begins.
    setPlain (processor, "osc1Wave", 1.0f);
    setPlain (processor, "osc2Wave", 1.0f);
    build();
    setPlain (processor, "oscRelation", 2.0f);
    deliver();
    EXPECT_FALSE (b->getCopyButton().isVisible());
    // Disabled, and dimmed once: by their own disabled look, not by the card as well.
    for (juce::Component* c : { (juce::Component*) &b->getWaveStrip(), (juce::Component*) &b->getShapeKnob(),
                                (juce::Component*) &b->getLevelKnob(), (juce::Component*) &b->getPulseWidthField() })
    {
        EXPECT_NEAR (c->getAlpha(), 1.0f, 0.003f);
        EXPECT_FALSE (c->isEnabled());
    }
    // The view is the one part dimmed through its alpha here; the controls above stay at 1 and
    // rely on being disabled.
    EXPECT_NEAR (b->getDcwView().getAlpha(), 0.55f, 0.003f);
    EXPECT_TRUE (a->getCopyButton().isVisible());

    // Dragging B's view while it is a clone changes no depth.
    setPlain (processor, "osc2DcwDepth", 0.2f);
    {
        // The log also catches a gesture that opens and closes without moving the value, which the
        // value check alone would miss.
        HostGestureLog log (processor);
        quarlow::test::MouseDriver mouse (b->getDcwView());
        mouse.down ({ 20, 60 });
        mouse.drag ({ 20, 10 });
        mouse.up ({ 20, 10 });
        EXPECT_FLOAT_EQ (plainValue (processor, "osc2DcwDepth"), 0.2f);
        EXPECT_EQ (log.of ("osc2DcwDepth").begins, 0);
    }
    EXPECT_TRUE (a->getShapeKnob().isEnabled());

    // A picks a wave without PW: A's field follows, B's stays as the clone left it.
    setPlain (processor, "osc1Wave", 0.0f);
    // B's own wave loses its pulse width as well, yet its PW field must stay, since a cloned card
    // is frozen.
    setPlain (processor, "osc2Wave", 0.0f);
    deliver();
    EXPECT_FALSE (a->getPulseWidthField().isVisible());
    EXPECT_TRUE (b->getPulseWidthField().isVisible());

    // The accent bar sits 12 px in from the left edge of the area below the header.
    const auto barPixel = [] (OscCard& card) { return quarlow::test::paintComponent (card).getPixelAt (9, 100); };
    // Both pixels are taken while the relation is still CLONE, when B has a bar and A has none;
    // they are the references for the LINKED comparison.
    const auto clonedBar = barPixel (*b);
    const auto plainA = barPixel (*a);
    setPlain (processor, "oscRelation", 1.0f);
    deliver();
    EXPECT_NE (barPixel (*a).getARGB(), plainA.getARGB()) << "LINKED draws a bar on A";
    EXPECT_NE (barPixel (*b).getARGB(), clonedBar.getARGB()) << "the LINKED bar is fainter than the cloned one";
    EXPECT_TRUE (b->getShapeKnob().isEnabled());
    EXPECT_TRUE (b->getDcwView().isEnabled());
}

// A clone sounds at A's level, whatever B's own level is: B's title never reads "OFF" then, and
// its power button still shows B's own level, so that a click does what the button shows, however
// the card came to be cloned (switched to CLONE, or opened on it).
TEST_F (CardFixture, ACloneIsNotShownOffAndItsPowerButtonShowsItsOwnLevel)
{
    struct Case
    {
        const char* name;
        bool builtCloned;
        float bLevel;
    };
    const Case cases[] = {
        { "switched to CLONE with B off", false, -90.0f },
        { "switched to CLONE with B on", false, -6.0f },
        { "opened on CLONE with B off", true, -90.0f },
        { "opened on CLONE with B on", true, -6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain (processor, "osc1Level", -3.0f);
        setPlain (processor, "osc2Level", c.bLevel);
        // With builtCloned set, the later write of 2 changes nothing, so the card must have picked
        // up the clone state in its constructor. Otherwise it starts split and has to react to the
        // switch.
        setPlain (processor, "oscRelation", c.builtCloned ? 2.0f : 0.0f);
        build();
        setPlain (processor, "oscRelation", 2.0f);
        deliver();

        const bool bOn = c.bLevel > -90.0f;
        EXPECT_EQ (b->getTitleHeader().getSubtitle(), "") << "B sounds at A's level";
        EXPECT_EQ (b->getPowerButton().getToggleState(), bOn);

        // A click on the button switches B's own level the way the button shows, and the
        // button follows.
        b->togglePower();
        deliver();
        EXPECT_EQ (plainValue (processor, "osc2Level") > -90.0f, ! bOn);
        EXPECT_EQ (b->getPowerButton().getToggleState(), ! bOn);
        EXPECT_EQ (b->getTitleHeader().getSubtitle(), "");

        // Out of CLONE, B's own level decides again.
        setPlain (processor, "oscRelation", 0.0f);
        deliver();
        // The toggle above has inverted B's level: a B that began at -6 dB is now at -90 dB and
        // reads "OFF", while one that began at -90 dB is now on.
        EXPECT_EQ (b->getTitleHeader().getSubtitle(), bOn ? "OFF" : "");
        EXPECT_EQ (b->getPowerButton().getToggleState(), ! bOn);
        // The processor lives on through all the cases, so the cards are dropped here to keep a
        // remembered level out of the next one.
        a.reset();
        b.reset();
    }
}

// A clone sounds A's wave at A's depth, whatever B's own settings hold: B's view shows that wave
// while it is a clone, and its own again after.
TEST_F (CardFixture, ACloneShowsTheWaveThatSounds)
{
    setPlain (processor, "osc1Wave", 4.0f);
    setPlain (processor, "osc1DcwDepth", 0.7f);
    setPlain (processor, "osc2Wave", 0.0f);
    setPlain (processor, "osc2DcwDepth", 0.1f);
    build();
    const auto aCurve = a->getDcwView().getShapedCurve();
    const auto bOwn = b->getDcwView().getShapedCurve();
    // If the two curves were equal, the comparisons below would pass without showing which
    // oscillator is drawn.
    ASSERT_NE (aCurve, bOwn);

    setPlain (processor, "oscRelation", 2.0f);
    deliver();
    EXPECT_EQ (b->getDcwView().getShownOscillator(), 1);
    EXPECT_EQ (b->getDcwView().getShapedCurve(), aCurve);
    // A's edits reach B's view with the view's own poll.
    setPlain (processor, "osc1Wave", 6.0f);
    // Called by hand in place of the poll, on both views, so that the two curves are compared from
    // the same wave.
    a->getDcwView().refreshCurves();
    b->getDcwView().refreshCurves();
    EXPECT_EQ (b->getDcwView().getShapedCurve(), a->getDcwView().getShapedCurve());
    EXPECT_EQ (a->getDcwView().getShownOscillator(), 1);

    setPlain (processor, "oscRelation", 1.0f);
    deliver();
    EXPECT_EQ (b->getDcwView().getShownOscillator(), 2);
    // LINKED is not a clone, and osc2's wave and depth were never written in between, so the very
    // curve from the start must return.
    EXPECT_EQ (b->getDcwView().getShapedCurve(), bOwn);
}

TEST_F (CardFixture, CopyIsOneUndoStepBetweenEditsAndShowsItsToast)
{
    build();
    // Stands in as the card's parent, where the toast is looked for later. It does not own the
    // card, and as a local it is destroyed before the fixture's card.
    juce::Component root;
    root.setSize (800, 400);
    root.addAndMakeVisible (*a);

    setPlain (processor, "osc2Wave", 7.0f);
    setPlain (processor, "osc2DcwDepth", 0.6f);
    setPlain (processor, "osc2Semitone", 5.0f);
    setPlain (processor, "osc2Level", -6.0f);
    // copyState flushes pending parameter values into the state tree, which records them for undo.
    // The history is cleared after that, so the setup can't become an undo step.
    processor.apvts.copyState();
    processor.undoManager.clearUndoHistory();
    std::vector<float> before;
    for (const auto* s : suffixes)
        before.push_back (processor.apvts.getParameter (juce::String ("osc1") + s)->getValue());

    processor.undoManager.beginNewTransaction ("first edit");
    setPlain (processor, "filterCutoff", 1000.0f);

    HostGestureLog log (processor);
    a->copyFromOtherOscillator();
    for (const auto* s : suffixes)
    {
        EXPECT_EQ (processor.apvts.getParameter (juce::String ("osc1") + s)->getValue(),
                   processor.apvts.getParameter (juce::String ("osc2") + s)->getValue()) << s;
        EXPECT_EQ (log.of (juce::String ("osc1") + s).begins, 1) << s;
    }
    // Counts gestures and changes on ids outside osc1: the copy must leave B, the source, and the
    // rest of the sound untouched.
    int elsewhere = 0;
    for (const auto& [id, counts] : log.byId)
        elsewhere += id.startsWith ("osc1") ? 0 : counts.begins + counts.changes;
    EXPECT_EQ (elsewhere, 0);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Copy OSC B to OSC A");

    // The test opens no transaction for this edit, so the copy itself must have closed its own, or
    // the first undo would revert both together.
    setPlain (processor, "filterCutoff", 2000.0f);
    processor.apvts.copyState();

    // The first undo takes the cutoff from 2000 back to 1000 and leaves the copied semitone at 5;
    // the second takes back the copy alone.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 1000.0f, 0.5f) << "only the last edit reverts";
    EXPECT_NEAR (plainValue (processor, "osc1Semitone"), 5.0f, 1.0e-4f);

    ASSERT_TRUE (processor.undoManager.undo());
    for (size_t i = 0; i < std::size (suffixes); ++i)
        EXPECT_EQ (processor.apvts.getParameter (juce::String ("osc1") + suffixes[i])->getValue(), before[i]) << suffixes[i];
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 1000.0f, 0.5f) << "the first edit is kept";

    tessik::widgets::Toast* toast = nullptr;
    for (auto* child : root.getChildren())
        if (auto* t = dynamic_cast<tessik::widgets::Toast*> (child))
            toast = t;
    ASSERT_NE (toast, nullptr);
    EXPECT_EQ (toast->getText(), "OSC A copied from OSC B. Undo");
    EXPECT_EQ (toast->getDurationMs(), 4000);
}
} // namespace
