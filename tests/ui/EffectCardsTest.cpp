/*
 * Checks the seven effect cards against a table of what they should show, and then how their knobs
 * follow, format and accept values. The table tests build a card through a factory and compare its
 * titles, parameter ids, tooltips and order with the row. The value tests write a parameter or
 * type into a knob's inline editor and read back the parameter or the displayed text. The rest
 * cover dimming when the effect is switched off, positions inside the card, and painting. In each
 * test the processor is declared before the cards that refer to it, so it outlives them.
 */
#include "UiTestSupport.h"
#include "ValueControlTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/BitCrushCard.h"
#include "ui/widgets/DelayCard.h"
#include "ui/widgets/LimiterCard.h"
#include "ui/widgets/ModFxCard.h"
#include "ui/widgets/MultibandDriveCard.h"
#include "ui/widgets/PostEqCard.h"
#include "ui/widgets/ReverbCard.h"

#include <functional>
#include <memory>

namespace
{
using namespace quarlow::ui::widgets;
using CardFactory = std::function<std::unique_ptr<EffectCard> (QuarlowAudioProcessor&)>;

// Gives the card types one common signature, so that a table can hold them side by side. The card
// is built when the factory is called, and the caller owns it through the base-class pointer.
template <typename Card>
CardFactory make()
{
    return [] (QuarlowAudioProcessor& p) { return std::make_unique<Card> (p.apvts, p); };
}

// Expected contents of one card. The lists are compared whole, so a missing, extra or reordered
// control fails, and an empty list means that the card must have none of that kind.
struct CardRow
{
    CardFactory factory;
    const char* title;
    const char* enableId;
    const char* enableTitle;
    juce::StringArray boxCaptions;
    juce::StringArray dropdownTooltips;
    juce::StringArray knobLabels;
    // Runs parallel to knobLabels and knobTooltips: the same position in the three lists describes
    // the same knob.
    juce::StringArray knobIds;
    juce::StringArray knobTooltips;
    // The knobs the card returns from getMatrixKnobs(), in that order. In this table they are a
    // subset of knobIds; for MOD FX, for example, rate and depth but not feedback or mix.
    juce::StringArray matrixIds;
};


// Built on each call, so the tests that loop over it share no rows or cards.
std::vector<CardRow> cardRows()
{
    return {
        { make<BitCrushCard>(), "BIT CRUSH", "crushEnable", "Bit crush enable", { "DITHER" }, { "Dither shape" },
          { "BITS", "RATE", "JITT", "MIX" }, { "crushBits", "crushRateHz", "crushJitter", "crushMix" },
          { "Bit depth", "Crush rate", "Clock jitter", "Crush mix" }, {} },
        { make<DelayCard>(), "DELAY", "delayEnable", "Delay enable", { "MODE" }, { "Delay routing: stereo or ping-pong" },
          { "TIME", "FDBK", "TONE", "MIX" }, { "delayTimeMs", "delayFeedback", "delayTone", "delayMix" },
          { "Delay time", "Delay feedback", "Delay tone", "Delay mix" }, {} },
        { make<LimiterCard>(), "LIMITER", "limiterEnable", "Limiter enable", {}, {}, { "CEIL", "REL" },
          { "limiterCeilingDb", "limiterReleaseMs" }, { "Limiter ceiling", "Limiter release" }, {} },
        { make<ModFxCard>(), "MOD FX", "modFxEnable", "Mod FX enable", { "MODE" },
          { "Modulation effect type: chorus, flanger, or phaser" }, { "RATE", "DEPTH", "FDBK", "MIX" },
          { "modFxRate", "modFxDepth", "modFxFeedback", "modFxMix" }, { "Mod FX rate", "Sweep depth", "Mod FX feedback", "Mod FX mix" },
          { "modFxRate", "modFxDepth" } },
        { make<MultibandDriveCard>(), "MULTIBAND DRIVE", "mbdEnable", "Multiband drive enable", { "LOW MODE", "MID MODE", "HIGH MODE" },
          { "Low drive mode", "Mid drive mode", "High drive mode" }, { "LOW", "MID", "HIGH", "X-LOW", "X-HI", "MIX" },
          { "mbdLowAmount", "mbdMidAmount", "mbdHighAmount", "mbdLowCross", "mbdHighCross", "mbdMix" },
          { "Low drive", "Mid drive", "High drive", "Low crossover", "High crossover", "Multiband mix" },
          { "mbdLowAmount", "mbdMidAmount", "mbdHighAmount" } },
        { make<PostEqCard>(), "POST EQ", "postEqEnable", "Post EQ enable", {}, {}, { "TILT", "NOTCH", "DEPTH" },
          { "postEqTilt", "postEqNotchHz", "postEqNotchDepth" }, { "Spectral tilt", "Notch frequency", "Notch depth" },
          { "postEqNotchHz" } },
        { make<ReverbCard>(), "REVERB", "reverbEnable", "Reverb enable", {}, {}, { "PRE", "BW", "DECAY", "DAMP", "MIX" },
          { "reverbPredelayMs", "reverbBandwidth", "reverbDecay", "reverbDamping", "reverbMix" },
          { "Pre-delay", "Reverb bandwidth", "Reverb decay", "Reverb damping", "Reverb mix" }, {} },
    };
}

juce::StringArray captionsOf (const EffectCard& card)
{
    juce::StringArray result;
    for (auto* box : card.getFieldBoxes())
        result.add (box->getLabel());
    return result;
}

TEST (EffectCards, EachCardShowsItsControlsInOrder)
{
    QuarlowAudioProcessor processor;
    for (const auto& r : cardRows())
    {
        SCOPED_TRACE (r.title);
        auto card = r.factory (processor);
        // The cast reads the title held by juce::Component itself, the one that accessibility
        // clients are given.
        EXPECT_EQ (static_cast<juce::Component&> (*card).getTitle(), r.title);
        // Stops here if there is no chip, since the next lines dereference it.
        ASSERT_NE (card->getEnableChip(), nullptr);
        EXPECT_EQ (card->getEnableChip()->getParameterId(), r.enableId);
        EXPECT_EQ (card->getEnableChip()->getTitle(), r.enableTitle);
        EXPECT_EQ (captionsOf (*card), r.boxCaptions);

        juce::StringArray tooltips;
        for (auto* dropdown : card->getDropdowns())
            tooltips.add (dropdown->getComboBox().getTooltip());
        EXPECT_EQ (tooltips, r.dropdownTooltips);

        juce::StringArray labels, ids, knobTips, matrix, withDetents;
        for (auto* knob : card->getKnobs())
        {
            labels.add (knob->getLabel());
            ids.add (knob->getParameterId());
            knobTips.add (knob->getTooltip());
            // Tilt is the one knob expected to be bipolar; the comparison also fails if any other
            // knob claims to be.
            EXPECT_EQ (knob->isBipolar(), knob->getParameterId() == "postEqTilt") << knob->getParameterId();
            if (! knob->getDetents().empty())
                withDetents.add (knob->getLabel());
        }
        for (auto* knob : card->getMatrixKnobs())
            matrix.add (knob->getParameterId());
        EXPECT_EQ (labels, r.knobLabels);
        EXPECT_EQ (ids, r.knobIds);
        EXPECT_EQ (knobTips, r.knobTooltips);
        EXPECT_EQ (matrix, r.matrixIds);
        // Detents are allowed on these three labels and nowhere else. The check after the loop
        // goes further for MIX: a card with a MIX knob must give it detents, while CEIL and TILT
        // may go without.
        for (const auto& label : withDetents)
            EXPECT_TRUE (label == "MIX" || label == "CEIL" || label == "TILT") << label;
        EXPECT_EQ (withDetents.contains ("MIX"), r.knobLabels.contains ("MIX"));

        // The boxes come before the knobs among the children.
        const auto boxes = card->getFieldBoxes();
        // Cards without dropdowns have no boxes, and back() must not be called on an empty list.
        // Comparing the last box with the first knob is enough when both lists follow the child
        // order.
        if (! boxes.empty()) {
            EXPECT_LT (card->getIndexOfChildComponent (boxes.back()), card->getIndexOfChildComponent (card->getKnobs().front()));
        }
    }
}

TEST (EffectCards, KnobsFollowTheirParametersAndShowTheirTexts)
{
    QuarlowAudioProcessor processor;
    DelayCard delay (processor.apvts, processor);
    auto* time = delay.getKnobs()[0];
    // setValueNotifyingHost() takes a value from 0 to 1, so the 1500 ms are converted through the
    // parameter's range first. No messages are pumped afterwards: the knob must have followed by
    // the time the call returns.
    processor.apvts.getParameter ("delayTimeMs")->setValueNotifyingHost (processor.apvts.getParameter ("delayTimeMs")->convertTo0to1 (1500.0f));
    EXPECT_NEAR (time->getValue(), 1500.0, 0.01);
    EXPECT_EQ (time->formatValue (time->getValue()), "1.50 s");
}

// Opens a knob's editor, commits a text and reads the parameter in its own unit. Seconds have to
// be scaled on the way, so "0.25 s" must store 250 in a parameter that counts milliseconds.
TEST (EffectCards, TypedEntryKeepsTheValueInTheParametersUnit)
{
    QuarlowAudioProcessor processor;
    DelayCard delay (processor.apvts, processor);
    LimiterCard limiter (processor.apvts, processor);
    auto* timeParameter = processor.apvts.getParameter ("delayTimeMs");
    timeParameter->setValueNotifyingHost (timeParameter->convertTo0to1 (1500.0f));

    struct Row
    {
        tessik::widgets::Knob* knob;
        const char* id;
        const char* typed; // null: commit the text the editor opens with
        float expected;
    };
    // The rows run in order on the same knobs. The first commits the opening text at 1500 ms and
    // must not change it; the next start from what the row before left. The limiter's ceiling is
    // not set beforehand, so -0.3 is the value it has in a new processor.
    const Row rows[] = {
        { delay.getKnobs()[0], "delayTimeMs", nullptr, 1500.0f },
        { delay.getKnobs()[0], "delayTimeMs", "0.25 s", 250.0f },
        { delay.getKnobs()[0], "delayTimeMs", "80 ms", 80.0f },
        { limiter.getKnobs()[0], "limiterCeilingDb", nullptr, -0.3f },
        { limiter.getKnobs()[1], "limiterReleaseMs", "0.20 s", 200.0f },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.id) + " " + (r.typed != nullptr ? r.typed : "unchanged"));
        r.knob->setSize (52, 104);
        quarlow::test::paintComponent (*r.knob);
        // Passes the menu result directly instead of opening the menu; the inline editor must
        // exist afterwards.
        r.knob->handleContextMenuResult (6);
        auto* editor = r.knob->getInlineEditor();
        ASSERT_NE (editor, nullptr);
        // With no typed text the editor keeps what it opened with, so the commit tests that the
        // knob can read its own display back. The false keeps setText() from sending a change
        // notification.
        if (r.typed != nullptr)
            editor->setText (r.typed, false);
        quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
        // The return key's effect may arrive as a message, so messages are delivered before the
        // parameter is read.
        quarlow::test::deliverEditorMessages();
        const auto* parameter = processor.apvts.getParameter (r.id);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), r.expected, 0.01f);
    }
}

// A value typed back as the knob showed it must show as it did: 100 ms lands a hair below 100
// on the way through the parameter's range, which a switch at exactly 100 showed as "100 ms".
TEST (EffectCards, AValueTypedBackShowsAsItDidAtTheSwitchOfUnits)
{
    QuarlowAudioProcessor processor;
    DelayCard delay (processor.apvts, processor);
    LimiterCard limiter (processor.apvts, processor);
    BitCrushCard crush (processor.apvts, processor);
    struct Row
    {
        tessik::widgets::Knob* knob;
        const char* id;
        // Value set before the editor opens, in the parameter's unit. It decides the unit shown,
        // and so how a bare number is read.
        float shown;
        const char* typed;
        const char* expected;
    };
    // At 100.4 ms the knob shows seconds, so a bare "0.1" means 0.1 s, which is 100 ms, and must
    // show as "0.10 s". Typing 99.6 ms must give "100 ms", rounded but still in milliseconds. The
    // switch of units therefore has to lie between 99.6 and the value just under 100 that a typed
    // 100 becomes. The Hz and kHz rows ask the same around 1000.
    const Row rows[] = {
        { delay.getKnobs()[0], "delayTimeMs", 100.4f, "0.1 s", "0.10 s" },
        { delay.getKnobs()[0], "delayTimeMs", 100.4f, "100 ms", "0.10 s" },
        { delay.getKnobs()[0], "delayTimeMs", 100.4f, "0.1", "0.10 s" }, // a bare number in the unit shown
        { delay.getKnobs()[0], "delayTimeMs", 250.0f, "99.6 ms", "100 ms" },
        { delay.getKnobs()[0], "delayTimeMs", 250.0f, "99 ms", "99 ms" },
        { limiter.getKnobs()[1], "limiterReleaseMs", 100.4f, "0.1 s", "0.10 s" },
        { limiter.getKnobs()[1], "limiterReleaseMs", 100.4f, "100 ms", "0.10 s" },
        { delay.getKnobs()[2], "delayTone", 1000.4f, "1 kHz", "1.0 kHz" },
        { delay.getKnobs()[2], "delayTone", 1000.4f, "1", "1.0 kHz" },
        { delay.getKnobs()[2], "delayTone", 3000.0f, "999.6 Hz", "1000 Hz" },
        { crush.getKnobs()[1], "crushRateHz", 1000.4f, "1 kHz", "1.0 kHz" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.id) + " typed " + r.typed);
        auto* parameter = processor.apvts.getParameter (r.id);
        // Set first, so that the editor opens on a knob already showing the row's unit.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (r.shown));
        r.knob->setSize (52, 104);
        quarlow::test::paintComponent (*r.knob);
        r.knob->handleContextMenuResult (6);
        auto* editor = r.knob->getInlineEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (r.typed, false);
        quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
        quarlow::test::deliverEditorMessages();
        // Compares the displayed text and not the number, because the stored value may differ
        // slightly from the typed one.
        EXPECT_EQ (r.knob->formatValue (r.knob->getValue()), juce::String (r.expected));
    }
}

TEST (EffectCards, AHostSwitchingTheEffectOffDimsItsControlsButNotTheChip)
{
    QuarlowAudioProcessor processor;
    auto* enable = processor.apvts.getParameter ("crushEnable");
    // Switched on before the card is built, so the knobs start at full alpha and the later dimming
    // is a real change.
    enable->setValueNotifyingHost (1.0f);
    BitCrushCard card (processor.apvts, processor);
    for (auto* knob : card.getKnobs())
        ASSERT_FLOAT_EQ (knob->getAlpha(), 1.0f);

    enable->setValueNotifyingHost (0.0f);
    // The card may learn of the change through a message, so the test pumps until the panel
    // reports itself disabled and stops if that does not happen.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! card.isPanelEnabled(); }));
    // In 8 bits 0.7 falls between 178/255, about 0.698, and 179/255, about 0.702; both lie within
    // the tolerance.
    for (auto* knob : card.getKnobs())
        EXPECT_NEAR (knob->getAlpha(), 0.7f, 0.005f); // alpha is kept in 8 bits
    for (auto* box : card.getFieldBoxes())
        EXPECT_NEAR (box->getAlpha(), 0.7f, 0.005f); // alpha is kept in 8 bits
    // The chip is what switches the effect back on, so it must not be dimmed with the rest.
    EXPECT_FLOAT_EQ (card.getEnableChip()->getAlpha(), 1.0f);
}

TEST (EffectCards, LayoutInsideTheCard)
{
    QuarlowAudioProcessor processor;
    BitCrushCard crush (processor.apvts, processor);
    crush.setSize (264, 288);
    std::vector<int> xs;
    for (auto* knob : crush.getKnobs())
        xs.push_back (knob->getX());
    // Four knobs of 44 with gaps of 8 take 200. Centred in 264 they start at (264 - 200) / 2 = 32
    // and then follow every 52.
    EXPECT_EQ (xs, (std::vector<int> { 32, 84, 136, 188 }));
    // A single box spans the card less 16 on either side: 264 - 32 = 232.
    EXPECT_EQ (crush.getFieldBoxes()[0]->getBounds(), juce::Rectangle<int> (16, 56, 232, 72));

    MultibandDriveCard drive (processor.apvts, processor);
    drive.setSize (424, 288);
    std::vector<int> boxWidths;
    for (auto* box : drive.getFieldBoxes())
        boxWidths.push_back (box->getWidth());
    // Six knobs of 44 with gaps of 8 take 304, which starts at (424 - 304) / 2 = 60. The boxes
    // cover the same stretch: 104 + 104 + 80 and two gaps of 8 also make 304, so the first box
    // starts at 60 too.
    EXPECT_EQ (boxWidths, (std::vector<int> { 104, 104, 80 }));
    EXPECT_EQ (drive.getFieldBoxes()[0]->getX(), 60);

    crush.setSize (0, 0); // nothing to place: no negative sizes
    for (auto* knob : crush.getKnobs())
        EXPECT_GE (knob->getWidth(), 0);
}

TEST (EffectCards, EveryCardPaintsItsFrameAndControls)
{
    QuarlowAudioProcessor processor;
    for (const auto& r : cardRows())
    {
        SCOPED_TRACE (r.title);
        auto card = r.factory (processor);
        card->setBounds (0, 0, 424, 268); // a voice card's size on the page
        const auto image = quarlow::test::paintComponent (*card);
        EXPECT_FALSE (quarlow::test::isBlank (image));
        for (auto* knob : card->getKnobs())
        {
            EXPECT_TRUE (card->getLocalBounds().contains (knob->getBounds())) << knob->getLabel();
            // The full knob width: a card that squeezed its knobs to fit them in would pass the
            // bounds check above but fail here.
            EXPECT_EQ (knob->getWidth(), 44) << knob->getLabel();
        }
    }
}
} // namespace
