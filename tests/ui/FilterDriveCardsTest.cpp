#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/CardHeaderLayout.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/VoiceFilterPanel.h"

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;

// A click as the framework delivers it: the button toggles, then its click callback runs.
void click (juce::Button& button)
{
    bool clicked = false;
    auto previous = button.onClick;
    button.onClick = [&] { if (previous) previous(); clicked = true; };
    button.triggerClick();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return clicked; }));
    button.onClick = previous;
    quarlow::test::deliver();
}

TEST (FilterDriveCards, ValueTexts)
{
    struct Row
    {
        double value;
        juce::String (*format) (double);
        const char* expected;
    };
    const Row rows[] = {
        { 999.4, cutoffText, "999 Hz" },          { 1234.0, cutoffText, "1.2 kHz" },      { 20000.0, cutoffText, "20.0 kHz" },
        // The envelope moves the cutoff by semitones (it read " dB" until the unit was mended).
        { 12.0, envelopeAmountText, "+12.0 st" }, { 0.0, envelopeAmountText, "0.0 st" }, { -3.46, envelopeAmountText, "-3.5 st" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (r.format (r.value), r.expected) << r.value;
}

TEST (FilterDriveCards, HeaderSplitsTitleAndDropdown)
{
    struct Row
    {
        juce::Rectangle<int> bounds;
        int ideal, reserve;
        juce::Rectangle<int> title, dropdown;
    };
    const Row rows[] = {
        { { 0, 0, 400, 200 }, 120, 36, { 16, 8, 204, 24 }, { 228, 12, 120, 24 } },
        // Too narrow for the title's 64 px and a dropdown: the dropdown gets nothing.
        { { 0, 0, 120, 200 }, 120, 36, { 16, 8, 52, 24 }, {} },
        // No dropdown: the title takes the row short of the reserve.
        { { 10, 20, 300, 100 }, 0, 36, { 26, 28, 232, 24 }, {} },
        // Squeezed: the dropdown leaves the title 64 px, gap included.
        { { 0, 0, 220, 200 }, 200, 36, { 16, 8, 56, 24 }, { 80, 12, 88, 24 } },
    };
    for (const auto& r : rows)
    {
        const auto rects = layoutHeaderWithDropdown (r.bounds, r.ideal, r.reserve, 64, 104, 16);
        EXPECT_EQ (rects.title, r.title) << r.bounds.toString();
        EXPECT_EQ (rects.dropdown, r.dropdown) << r.bounds.toString();
    }
    EXPECT_TRUE (layoutHeaderWithDropdown ({}, 120, 36, 64, 104, 16).title.isEmpty());
}

TEST (FilterDriveCards, FilterCardControlsAndTheAllPassName)
{
    QuarlowAudioProcessor processor;
    VoiceFilterPanel panel (processor.apvts, processor);
    EXPECT_EQ (panel.juce::Component::getTitle(), "Voice filter panel");
    EXPECT_EQ (panel.getCutoffKnob().getParameterId(), "filterCutoff");
    EXPECT_EQ (panel.getResoKnob().getParameterId(), "filterReso");
    EXPECT_EQ (panel.getEnableChip().getParameterId(), "filterEnabled");

    auto& combo = panel.getModelDropdown().getComboBox();
    juce::StringArray items;
    for (int i = 0; i < combo.getNumItems(); ++i)
        items.add (combo.getItemText (i));
    EXPECT_EQ (items, juce::StringArray ({ "ladder", "diode", "state", "all-pass" }));

    // Choosing it writes the model whose parameter text stays "phase".
    combo.setSelectedId (4, juce::sendNotificationSync);
    auto* model = processor.apvts.getParameter ("filterModel");
    EXPECT_EQ (model->getCurrentValueAsText(), "phase");

    setPlain (processor, "filterCutoff", 1234.0f);
    EXPECT_EQ (panel.getCutoffKnob().formatValue (panel.getCutoffKnob().getValue()), "1.2 kHz");
}

// A card opened on a sound names its model as choosing it does: the all-pass model too, whose
// menu name differs from its parameter text.
TEST (FilterDriveCards, TheModelMenuNamesTheModelInUseWhenTheCardOpens)
{
    const struct
    {
        float model;
        const char* shown;
    } models[] = { { 0.0f, "ladder" }, { 2.0f, "state" }, { 3.0f, "all-pass" } };
    for (const auto& m : models)
    {
        SCOPED_TRACE (m.shown);
        QuarlowAudioProcessor processor;
        setPlain (processor, "filterModel", m.model);
        VoiceFilterPanel panel (processor.apvts, processor);
        panel.setSize (328, 216);
        auto& combo = panel.getModelDropdown().getComboBox();
        EXPECT_EQ (combo.getText(), m.shown);
        const auto opened = quarlow::test::paintComponent (combo);

        const int chosen = combo.getSelectedId();
        combo.setSelectedId (chosen == 1 ? 2 : 1, juce::sendNotificationSync);
        combo.setSelectedId (chosen, juce::sendNotificationSync);
        EXPECT_EQ (combo.getText(), m.shown);
        EXPECT_TRUE (quarlow::test::imagesEqual (opened, quarlow::test::paintComponent (combo))) << "drawn as after choosing it";
    }
}

TEST (FilterDriveCards, LayoutKeepsControlsInsideAndFindsTheCutoffKnob)
{
    QuarlowAudioProcessor processor;
    VoiceFilterPanel filter (processor.apvts, processor);
    DriveCard drive (processor.apvts, processor);
    for (auto size : { juce::Point<int> (328, 216), juce::Point<int> (900, 216), juce::Point<int> (120, 60) })
    {
        filter.setSize (size.x, size.y);
        drive.setSize (size.x, size.y);
        for (juce::Component* card : { (juce::Component*) &filter, (juce::Component*) &drive })
            for (auto* child : card->getChildren())
                EXPECT_TRUE (card->getLocalBounds().contains (child->getBounds())) << size.toString() << " " << child->getTitle();
    }

    filter.setSize (328, 216);
    EXPECT_EQ (filter.getCutoffKnobBounds(), filter.getCutoffKnob().getBounds());
    EXPECT_FALSE (filter.getCutoffKnobBounds().isEmpty());
    // Response strip left of the knobs, ENV under it.
    EXPECT_LT (filter.getResponseStrip().getRight(), filter.getCutoffKnob().getX());
    EXPECT_EQ (filter.getEnvField().getHeight(), 24);
    EXPECT_GT (filter.getEnvField().getY(), filter.getResponseStrip().getBottom());

    // On a wide card the drive knobs stay grouped in at most 244 px.
    drive.setSize (900, 216);
    const auto left = drive.getAmountKnob().getX();
    const auto right = drive.getMixKnob().getRight();
    EXPECT_LE (right - left, 244);
    EXPECT_NEAR ((left + right) / 2, 450, 2);
    EXPECT_LT (drive.getThumbnail().getBottom(), drive.getAmountKnob().getY());
}

TEST (FilterDriveCards, CutoffAndResoShowTheirValuesInTheSoundCanvasSlot)
{
    QuarlowAudioProcessor processor;
    VoiceFilterPanel filter (processor.apvts, processor);
    filter.setSize (328, 216);
    quarlow::test::paintComponent (filter);
    for (auto* knob : { &filter.getCutoffKnob(), &filter.getResoKnob() })
    {
        SCOPED_TRACE (knob->getTitle().toStdString());
        // The value row (the typed-entry area less its 2 px margins) has at least a compact row's height.
        EXPECT_GE (knob->getValueTextBounds().getHeight() - 4, 15);
        EXPECT_TRUE (filter.getLocalBounds().contains (knob->getBounds()));
    }
    EXPECT_FALSE (filter.getCutoffKnob().getBounds().intersects (filter.getResoKnob().getBounds()));
    EXPECT_GT (filter.getCutoffKnob().getY(), filter.getModelDropdown().getBottom());
}

TEST (FilterDriveCards, DriveChipRemembersTheMix)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "driveMix", 0.35f);
    DriveCard card (processor.apvts, processor);
    auto& chip = card.getEnableChip();
    // A mix under half still sounds, so the card is on.
    EXPECT_TRUE (chip.getToggleState());
    EXPECT_TRUE (card.isPanelEnabled());

    HostGestureLog log (processor);
    click (chip);
    EXPECT_FLOAT_EQ (plainValue (processor, "driveMix"), 0.0f);
    EXPECT_FALSE (card.isPanelEnabled());
    EXPECT_EQ (card.getTitle().getSubtitle(), "OFF");

    click (chip);
    EXPECT_NEAR (plainValue (processor, "driveMix"), 0.35f, 1e-6f);
    EXPECT_TRUE (card.isPanelEnabled());
    EXPECT_EQ (log.of ("driveMix").begins, 2);
    EXPECT_TRUE (log.balanced());

    // Off from a host with nothing remembered: on gives the full mix.
    DriveCard fresh (processor.apvts, processor);
    setPlain (processor, "driveMix", 0.0f);
    quarlow::test::deliver();
    EXPECT_FALSE (fresh.isPanelEnabled());
    click (fresh.getEnableChip());
    EXPECT_FLOAT_EQ (plainValue (processor, "driveMix"), 1.0f);
}
} // namespace
