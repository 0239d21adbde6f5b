/*
 * Builds one envelope's graph and its four value fields on the same four parameter ids, so either
 * view edits or shows the same envelope. The constructor fills the fields from a table in A, D, S,
 * R order; getField and resized rely on that order.
 */
#include "EnvelopeCard.h"

#include "CardKnobs.h"
#include "FlexLayout.h"

#include "dsp/modulation/ModDestinationTable.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/matrix/ControlWiring.h"

namespace quarlow::ui::widgets
{
juce::String envelopeTimeText (double seconds)
{
    if (seconds < 1.0)
        return juce::String (juce::roundToInt (seconds * 1000.0)) + "ms";
    return juce::String (seconds, 1) + "s";
}

EnvelopeCard::EnvelopeCard (QuarlowAudioProcessor& processor, const juce::String& attackId, const juce::String& decayId,
                            const juce::String& sustainId, const juce::String& releaseId, AdsrRow::PreviewRole role,
                            const juce::String& title)
{
    adsrRow = std::make_unique<AdsrRow> (processor.apvts, attackId, decayId, sustainId, releaseId);
    adsrRow->setGraphOnly (true);
    adsrRow->setPreviewRole (role);
    adsrRow->setDrawsWell (false);
    addAndMakeVisible (*adsrRow);

    // Label, id and formatter drive the field itself; stage and quantity serve just its
    // description. With the title "Filter" the first row reads "Filter envelope attack time".
    struct FieldRow
    {
        const char* label;
        juce::String id;
        ValueFormatter text;
        const char* stage;
        const char* quantity;
    };
    const std::array<FieldRow, 4> rows { {
        { "A", attackId, envelopeTimeText, "attack", " time" },
        { "D", decayId, envelopeTimeText, "decay", " time" },
        { "S", sustainId, formatPercent, "sustain", " level" },
        { "R", releaseId, envelopeTimeText, "release", " time" },
    } };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto field = std::make_unique<tessik::widgets::ScrubField> (5, false);
        field->setLabel (rows[i].label);
        field->setValueFormatter (rows[i].text);
        field->setDescription (title + " envelope " + rows[i].stage + rows[i].quantity);
        field->attachToParameter (processor.apvts, rows[i].id);
        // The modulation destination is looked up from the same id the field was attached to, so
        // both concern one parameter.
        matrix::wireScrubField (*field, processor, rows[i].id, dsp::destinationIndexForParameterId (rows[i].id));
        addAndMakeVisible (*field);
        fields[i] = std::move (field);
    }
}

EnvelopeCard::~EnvelopeCard() = default;

void EnvelopeCard::resized()
{
    const auto bounds = getLocalBounds();
    if (bounds.isEmpty())
        return;
    const auto stretch = juce::FlexBox::AlignItems::stretch;
    // The graph gets slightly more than the fields: of 176 px, 8 go to the gap, 88 to the graph
    // and 80 to the fields.
    auto column = layoutColumn ({ juce::FlexItem().withFlex (1.1f), juce::FlexItem (8, 8), juce::FlexItem().withFlex (1.0f) },
                                bounds.toFloat(), stretch);
    adsrRow->setBounds (column.items[0].currentBounds.toNearestInt());
    auto row = layoutRow ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (4, 4), juce::FlexItem().withFlex (1.0f), juce::FlexItem (4, 4),
                            juce::FlexItem().withFlex (1.0f), juce::FlexItem (4, 4), juce::FlexItem().withFlex (1.0f) },
                          column.items[2].currentBounds, stretch);
    // Fields sit at the even items 0, 2, 4 and 6, with the 4 px gaps between them. A row of 172 px
    // gives each field 40.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->setBounds (row.items[(int) i * 2].currentBounds.toNearestInt());
}
} // namespace quarlow::ui::widgets
