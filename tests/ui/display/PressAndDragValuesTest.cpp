// Presses and drags given through the display server move values only as the musician means: a
// click moves nothing, a drag along a painted track sets the value the track shows under the
// pointer, and a chip whose pointer promises a sideways drag follows one. Skipped without a
// display.
#include "ui/display/EditorUnderInput.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/widgets/SettingsPanel.h"

#include <cmath>

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::Knob;
using tessik::widgets::ScrubField;

class PressAndDrag : public quarlow::test::EditorUnderInput
{
protected:
    std::vector<ScrubField*> trackFields()
    {
        std::vector<ScrubField*> found;
        for (auto* field : quarlow::test::findAll<ScrubField> (*editor->getWorkspace()->getPage (quarlow::ui::pageSound)))
            if ((field->getKind() == 4 || field->getKind() == 5) && field->isShowing())
                found.push_back (field);
        return found;
    }

    // Closes typed entry the click opened, leaving the value.
    void closeTyping (ScrubField& field)
    {
        if (field.isEditing())
            input.key (juce::KeyPress::escapeKey);
        pumpMessagesUntil ([&] { return ! field.isEditing(); });
    }
};

TEST_F (PressAndDrag, AClickOnAnEnvelopeValueMovesNothingAndOpensTyping)
{
    const auto fields = trackFields();
    ASSERT_GE (fields.size(), 12u) << "the envelopes' A, D, S and R fields";
    for (auto* field : fields)
    {
        SCOPED_TRACE (field->getTooltip());
        field->setValue (field->proportionOfLengthToValue (0.5), juce::sendNotificationSync);
        DisplayServerInput::settle();
        quarlow::test::paintComponent (*field); // where the value's text sits comes from painting it
        const double before = field->getValue();
        const auto valueText = field->getValueTextBounds();
        ASSERT_FALSE (valueText.isEmpty());

        input.click (DisplayServerInput::onScreen (*field, valueText.getCentre()));
        EXPECT_EQ (field->getValue(), before) << "a click on the value moved it";
        EXPECT_TRUE (pumpMessagesUntil ([&] { return field->isEditing(); })) << "a click on the value opens typing";
        closeTyping (*field);

        input.doubleClick (DisplayServerInput::onScreen (*field, valueText.getCentre()));
        EXPECT_EQ (field->getValue(), before) << "a double-click on the value moved it";
        EXPECT_TRUE (pumpMessagesUntil ([&] { return field->isEditing(); }));
        closeTyping (*field);
        EXPECT_EQ (field->getValue(), before);
    }
}

TEST_F (PressAndDrag, AClickOnAKnobWithDetentsMovesNothing)
{
    int checked = 0;
    for (int index = 0; index < quarlow::ui::mainPageCount; ++index)
    {
        const auto page = static_cast<quarlow::ui::MainPage> (index);
        editor->showPage (page);
        DisplayServerInput::settle();
        for (auto* knob : quarlow::test::findAll<Knob> (*editor->getWorkspace()->getPage (page)))
        {
            if (knob->getDetents().empty() || ! knob->isShowing() || ! knob->isEnabled())
                continue;
            SCOPED_TRACE (knob->getTitle());
            // Inside a detent's pull but off its value: 51 % beside a detent at 50 %.
            const auto& detent = knob->getDetents().front();
            for (const double side : { 0.5, -0.5 })
                if (knob->getValue() == detent.value || side > 0.0)
                    knob->setValue (juce::jlimit (knob->getMinimum(), knob->getMaximum(), detent.value + detent.width * side),
                                    juce::sendNotificationSync);
            DisplayServerInput::settle();
            const double before = knob->getValue();
            if (before == detent.value)
                continue; // a stepped knob has no value that near its detent

            // The dial's middle, away from the modulation ring.
            const auto b = knob->getLocalBounds();
            input.click (DisplayServerInput::onScreen (*knob, { b.getCentreX(), juce::jmin (b.getWidth(), b.getHeight(), 44) / 2 }));
            EXPECT_EQ (knob->getValue(), before) << "a click pulled the knob to a detent";
            ++checked;
        }
    }
    EXPECT_GE (checked, 5) << "the effect mixes, drive, tilt, gains, fine and phase knobs";
}

// The envelope fields at each scale: a drag along the painted track ends with the thumb under the
// pointer, from any start on the track.
TEST_F (PressAndDrag, ADragAlongAnEnvelopeTrackSetsTheValueTheTrackShowsUnderThePointer)
{
    for (const float scale : { 0.75f, 1.0f, 1.5f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        openEditor (scale);
        const auto fields = trackFields();
        ASSERT_FALSE (fields.empty());
        for (auto* field : { fields.front(), fields[fields.size() / 2], fields.back() })
        {
            SCOPED_TRACE (field->getTooltip());
            // The larger editor does not fit the screen: its envelopes are brought into view.
            const auto inEditor = editor->getLocalArea (field, field->getLocalBounds());
            editor->setTopLeftPosition (juce::jmin (0, 800 - inEditor.getCentreX()), juce::jmin (0, 500 - inEditor.getY()));
            DisplayServerInput::settle();
            quarlow::test::paintComponent (*field); // the track is laid out as it is painted
            ASSERT_FALSE (field->getTrack().isEmpty());
            for (const float to : { 0.25f, 0.8f })
            {
                const auto track = field->getTrack();
                const auto from = track.minimum + (track.maximum - track.minimum) * 0.5f;
                const auto target = track.minimum + (track.maximum - track.minimum) * to;
                input.drag (DisplayServerInput::onScreen (*field, from.roundToInt()), DisplayServerInput::onScreen (*field, target.roundToInt()));
                DisplayServerInput::settle();
                const auto shown = field->getTrack();
                const double p = field->valueToProportionOfLength (field->getValue());
                const auto thumb = shown.minimum + (shown.maximum - shown.minimum) * (float) p;
                // Within a pixel of the pointer (in the field's own pixels), or half a step of a
                // stepped parameter.
                const float length = shown.minimum.getDistanceFrom (shown.maximum);
                const double step = field->getInterval() > 0.0 ? field->getInterval() / (field->getMaximum() - field->getMinimum()) : 0.0;
                const float tolerance = juce::jmax (1.5f, (float) step * length);
                EXPECT_LE (thumb.getDistanceFrom (target.toInt().toFloat()), tolerance)
                    << "thumb at " << thumb.toString() << ", pointer at " << target.toString();
            }
        }
        restPointer();
    }
}

// A track field outside the editor, at each scale, in each kind: a press on the track puts the
// thumb under the pointer, a press on the value text moves nothing.
TEST_F (PressAndDrag, BothTrackKindsFollowThePointerAtEveryScale)
{
    editor->setVisible (false);
    for (const int kind : { 4, 5 })
        for (const float scale : { 0.75f, 1.0f, 1.5f })
        {
            SCOPED_TRACE ("kind " + juce::String (kind) + ", scale " + juce::String (scale));
            juce::Component holder;
            ScrubField field (kind, false);
            field.setLabel ("LEVEL");
            field.setRange (0.0, 10.0, 0.0);
            field.setValue (5.0, juce::dontSendNotification);
            holder.addAndMakeVisible (field);
            holder.setBounds (100, 100, 400, 300);
            field.setBounds (20, 20, kind == 4 ? 216 : 48, kind == 4 ? 24 : 152);
            holder.setTransform (juce::AffineTransform::scale (scale));
            window.addAndMakeVisible (holder);
            pumpMessagesUntil ([&] { return ! field.getTrack().isEmpty(); });
            ASSERT_FALSE (field.getTrack().isEmpty());

            input.click (DisplayServerInput::onScreen (field, field.getValueTextBounds().getCentre()));
            EXPECT_EQ (field.getValue(), 5.0) << "a click on the value text moved it";
            if (field.isEditing())
                input.key (juce::KeyPress::escapeKey);

            for (const float at : { 0.1f, 0.9f })
            {
                // The track moves with the width of the value text: as painted now.
                const auto track = field.getTrack();
                const auto target = track.minimum + (track.maximum - track.minimum) * at;
                input.click (DisplayServerInput::onScreen (field, target.roundToInt()));
                // The pointer lands on a whole screen pixel: allow one of those in the field's pixels.
                EXPECT_NEAR (field.getValue(), 10.0 * at, 10.0 * (1.5 / scale) / track.minimum.getDistanceFrom (track.maximum));
            }
            window.removeChildComponent (&holder);
        }
}

TEST_F (PressAndDrag, TheBrightnessChipFollowsADragAcrossItsWidth)
{
    editor->showOverlay (quarlow::ui::Editor::overlaySettings);
    auto& chip = editor->getSettingsPanel().getBody().brightness;
    auto& viewport = editor->getSettingsPanel().getViewport();
    viewport.setViewPosition (0, chip.getY() - 40);
    DisplayServerInput::settle();
    ASSERT_TRUE (chip.isShowing());

    editor->getSettingsPanel().showAdjustments (-0.1f, 1.0f);
    const int y = chip.getHeight() / 2;
    input.drag (DisplayServerInput::onScreen (chip, { 1, y }), DisplayServerInput::onScreen (chip, { 1 + chip.getWidth(), y }), 12);
    EXPECT_NEAR (chip.getValue(), 0.1, 1.0e-6) << "one drag across the width covers the range";
    EXPECT_NEAR (editor->getAppearance().brightness, 0.1f, 1.0e-6f);

    input.drag (DisplayServerInput::onScreen (chip, { chip.getWidth() - 1, y }), DisplayServerInput::onScreen (chip, { -1, y }), 12);
    EXPECT_NEAR (chip.getValue(), -0.1, 1.0e-6);

    // A vertical drag is not the chip's, and a press alone moves nothing.
    editor->getSettingsPanel().showAdjustments (0.0f, 1.0f);
    input.drag (DisplayServerInput::onScreen (chip, { chip.getWidth() / 2, y }), DisplayServerInput::onScreen (chip, { chip.getWidth() / 2, y - 120 }));
    EXPECT_NEAR (chip.getValue(), 0.0, 1.0e-6);
    input.click (DisplayServerInput::onScreen (chip, { chip.getWidth() / 3, y }));
    EXPECT_NEAR (chip.getValue(), 0.0, 1.0e-6);
}
} // namespace
