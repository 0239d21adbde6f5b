/*
 * Lays out three envelope columns, each a header above a card: amplifier with its velocity field,
 * filter, and phase distortion. The third column holds two cards in the same place, and showOscDcw
 * picks the visible one to match the selected chip. resized also computes the divider rectangles
 * that paint later fills, so the two share the dividers array.
 */
#include "EnvelopesPanel.h"
#include "parameters/ParameterTable.h"

#include "CardKnobs.h"
#include "FlexLayout.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui::widgets
{
EnvelopesPanel::EnvelopesPanel (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor)
{
    setHierarchyTier (*this, HierarchyTier::primary);
    setTitle (juce::String::fromUTF8 ("Envelopes \u2014 amplifier, filter and phase-distortion ADSR"));

    ampTitle = std::make_unique<tessik::widgets::SectionTitle> ("AMP");
    filterTitle = std::make_unique<tessik::widgets::SectionTitle> ("FILTER");
    dcwTitle = std::make_unique<tessik::widgets::SectionTitle> ("DCW");
    for (auto* title : { ampTitle.get(), filterTitle.get(), dcwTitle.get() })
        addAndMakeVisible (*title);

    ampCard = std::make_unique<EnvelopeCard> (processor, params::ampAttack.id, params::ampDecay.id, params::ampSustain.id, params::ampRelease.id, AdsrRow::amplifier, "Amplifier");
    filterCard = std::make_unique<EnvelopeCard> (processor, params::filterAttack.id, params::filterDecay.id, params::filterSustain.id, params::filterRelease.id, AdsrRow::filter,
                                                 "Filter");
    osc1DcwCard = std::make_unique<EnvelopeCard> (processor, params::osc1DcwAttack.id, params::osc1DcwDecay.id, params::osc1DcwSustain.id, params::osc1DcwRelease.id,
                                                  AdsrRow::phaseDistortion, "OSC A phase distortion");
    osc2DcwCard = std::make_unique<EnvelopeCard> (processor, params::osc2DcwAttack.id, params::osc2DcwDecay.id, params::osc2DcwSustain.id, params::osc2DcwRelease.id,
                                                  AdsrRow::phaseDistortion, "OSC B phase distortion");
    // Named as the envelopes' headings read, so that each A, D, S and R can be told apart.
    properties::setCardName (*ampCard, "AMP ENV");
    properties::setCardName (*filterCard, "FILTER ENV");
    properties::setCardName (*osc1DcwCard, "DCW ENV OSC A");
    properties::setCardName (*osc2DcwCard, "DCW ENV OSC B");
    addAndMakeVisible (*ampCard);
    addAndMakeVisible (*filterCard);
    // Both phase-distortion cards are added hidden; the showOscDcw call at the end of the
    // constructor reveals the first.
    addChildComponent (*osc1DcwCard);
    addChildComponent (*osc2DcwCard);

    velocityField = std::make_unique<tessik::widgets::ScrubField> (1, false);
    velocityField->setLabel ("VEL");
    velocityField->setValueFormatter (formatPercent);
    velocityField->setDescription (juce::String::fromUTF8 ("Velocity sensitivity \u2014 how strongly key velocity scales amp envelope depth. "
                                                           "0% = fixed level, 100% = full velocity."));
    velocityField->attachToParameter (tree, params::velToAmpEnv.id);
    // The field sits in the amplifier column's header, outside ampCard, so it needs the card name
    // set on itself to be grouped with that envelope.
    properties::setCardName (*velocityField, "AMP ENV");
    matrix::wireScrubField (*velocityField, processor, params::velToAmpEnv.id, params::velToAmpEnv.destination);
    addAndMakeVisible (*velocityField);

    oscAChip = std::make_unique<tessik::widgets::ChipButton> ("OSC A", 0);
    oscAChip->setTooltip ("Edit OSC A phase-distortion envelope");
    oscAChip->onClick = [this] { showOscDcw (1); };
    addAndMakeVisible (*oscAChip);
    oscBChip = std::make_unique<tessik::widgets::ChipButton> ("OSC B", 0);
    oscBChip->setTooltip ("Edit OSC B phase-distortion envelope");
    oscBChip->onClick = [this] { showOscDcw (2); };
    addAndMakeVisible (*oscBChip);

    // Must come after both chips and both cards exist, since showOscDcw dereferences all four.
    showOscDcw (1);
}

EnvelopesPanel::~EnvelopesPanel() = default;

void EnvelopesPanel::showOscDcw (int oscillator)
{
    // Any value other than 2 selects OSC A, so exactly one chip is selected and one card visible
    // after each call.
    const bool first = oscillator != 2;
    oscAChip->setSelected (first);
    oscBChip->setSelected (! first);
    osc1DcwCard->setVisible (first);
    osc2DcwCard->setVisible (! first);
}

// Splits a column into a 24 px header, an 8 px gap and a body, so 184 px of height leaves 152 for
// the card. Both cards get the body's bounds, the hidden one too, which lets showOscDcw swap them
// without a new layout. A null card is skipped, and the header is returned for the caller to fill.
juce::Rectangle<int> EnvelopesPanel::layoutEnvelopeColumn (juce::Rectangle<int> column, juce::Component* first, juce::Component* second)
{
    auto box = layoutColumn ({ juce::FlexItem().withHeight (24.0f), juce::FlexItem (8, 8), juce::FlexItem().withFlex (1.0f) },
                             column.toFloat(), juce::FlexBox::AlignItems::stretch);
    const auto body = box.items[2].currentBounds.toNearestInt();
    for (auto* card : { first, second })
        if (card != nullptr)
            card->setBounds (body);
    return box.items[0].currentBounds.toNearestInt();
}

void EnvelopesPanel::resized()
{
    const auto b = getLocalBounds();
    // Below this size the children and dividers keep their earlier bounds. A height of 17 is the
    // least that leaves a row of pixels between the 8 px insets.
    if (b.getWidth() < 49 || b.getHeight() < 17)
        return;

    const int inner = b.getHeight() - 16;
    const int top = b.getY() + 8;
    // The 114 is two side margins of 24 plus two gaps of 33 between columns. A width of 701 leaves
    // 587: three columns of 195 and 2 px over, half of which shifts the first column to 25, so the
    // right margin is 25 as well.
    const int columnWidth = (b.getWidth() - 114) / 3;
    const int firstX = b.getX() + 24 + ((b.getWidth() - 114) % 3) / 2;
    std::array<juce::Rectangle<int>, 3> columns;
    for (int i = 0; i < 3; ++i)
        columns[(size_t) i] = { firstX + i * (columnWidth + 33), top, columnWidth, inner };
    // Each 33 px gap is 16, the 1 px line, and 16 again. The line stops 16 px short of the top and
    // bottom; a panel 32 px high or less gives it no height.
    for (size_t i = 0; i < dividers.size(); ++i)
        dividers[i] = { columns[i].getRight() + 16, b.getY() + 16, 1, juce::jmax (inner - 16, 0) };

    // The value is stretch, so titles, fields and chips take the header's whole height.
    const auto centre = juce::FlexBox::AlignItems::stretch;
    const auto ampHeader = layoutEnvelopeColumn (columns[0], ampCard.get());
    // The velocity field takes half the header, up to 104 px, and the title the rest after the
    // gap: a 195 px header gives 97 and 94.
    auto ampRow = layoutRow ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (4, 4),
                               juce::FlexItem().withWidth ((float) juce::jmin (ampHeader.getWidth() / 2, 104)) },
                             ampHeader.toFloat(), centre);
    ampTitle->setBounds (ampRow.items[0].currentBounds.toNearestInt());
    velocityField->setBounds (ampRow.items[2].currentBounds.toNearestInt());

    filterTitle->setBounds (layoutEnvelopeColumn (columns[1], filterCard.get()));

    const auto dcwHeader = layoutEnvelopeColumn (columns[2], osc1DcwCard.get(), osc2DcwCard.get());
    // The chips have fixed widths, so the title absorbs any change: in a 195 px column it gets 75.
    auto dcwRow = layoutRow ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (4, 4), juce::FlexItem().withWidth (56.0f), juce::FlexItem (4, 4),
                               juce::FlexItem().withWidth (56.0f) },
                             dcwHeader.toFloat(), centre);
    dcwTitle->setBounds (dcwRow.items[0].currentBounds.toNearestInt());
    oscAChip->setBounds (dcwRow.items[2].currentBounds.toNearestInt());
    oscBChip->setBounds (dcwRow.items[4].currentBounds.toNearestInt());
}

void EnvelopesPanel::paint (juce::Graphics& g)
{
    // The frame is painted first so that the dividers lie on top of it.
    tessik::widgets::SectionFrame::paint (g);
    g.setColour (token (Token::borderHair).withAlpha (0.55f));
    for (const auto& divider : dividers)
        if (! divider.isEmpty())
            g.fillRect (divider);
}
} // namespace quarlow::ui::widgets
