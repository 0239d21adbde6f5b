/*
 * Builds the effects page: it creates the seven cards on the processor's parameter tree, styles
 * them alike and hands them to two racks stacked in a column. The page owns the cards while the
 * racks are given plain pointers, so the cards have to exist before they are styled or handed
 * over.
 */
#include "FxPage.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/HierarchyTier.h"
#include "ui/widgets/BitCrushCard.h"
#include "ui/widgets/DelayCard.h"
#include "ui/widgets/FlexLayout.h"
#include "ui/widgets/LimiterCard.h"
#include "ui/widgets/ModFxCard.h"
#include "ui/widgets/MultibandDriveCard.h"
#include "ui/widgets/PostEqCard.h"
#include "ui/widgets/ReverbCard.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int rackHeight = 304;
constexpr int rackGap = 16;
constexpr float cardRadius = 4.0f;
} // namespace

FxPage::FxPage (QuarlowAudioProcessor& p) : processor (p)
{
    setHierarchyTier (*this, HierarchyTier::secondary);
    setPadding (0);
    setTitle ("Effects page");
    header.setTitle ("Effects");
    header.setSubtitle ("Voice rack into master rack");
    header.setCaption ("SERIAL FX");
    addAndMakeVisible (header);
    addAndMakeVisible (voiceRack);
    addAndMakeVisible (masterRack);

    auto& tree = processor.apvts;
    multibandDrive = std::make_unique<MultibandDriveCard> (tree, processor);
    modFx = std::make_unique<ModFxCard> (tree, processor);
    postEq = std::make_unique<PostEqCard> (tree, processor);
    delay = std::make_unique<DelayCard> (tree, processor);
    reverb = std::make_unique<ReverbCard> (tree, processor);
    bitCrush = std::make_unique<BitCrushCard> (tree, processor);
    limiter = std::make_unique<LimiterCard> (tree, processor);
    // getCards() reads the owning pointers, so this loop must follow all seven constructions;
    // earlier it would dereference null.
    for (auto* card : getCards())
    {
        setHierarchyTier (*card, HierarchyTier::secondary);
        card->setCornerRadius (cardRadius);
    }

    // Ownership stays with the page. The cards are declared after the racks, so they are destroyed
    // first, while both racks still exist.
    voiceRack.setCards ({ multibandDrive.get(), modFx.get(), postEq.get() });
    masterRack.setCards ({ delay.get(), reverb.get(), bitCrush.get(), limiter.get() });
}

// Defined here because the header only forward-declares the card classes, and deleting them
// through unique_ptr needs their full types.
FxPage::~FxPage() = default;

std::vector<EffectCard*> FxPage::getCards() const
{
    // Keep this order in step with the two setCards() calls, since callers are promised signal
    // order.
    return { multibandDrive.get(), modFx.get(), postEq.get(), delay.get(), reverb.get(), bitCrush.get(), limiter.get() };
}

void FxPage::resized()
{
    juce::Array<juce::FlexItem> items;
    // The header takes no height here: the racks' own titles head the page, and a strip drawn
    // over the page's frame would run into its border.
    items.add (juce::FlexItem (header).withHeight (0.0f));
    // The two racks and the gap between them ask for 304 + 16 + 304 = 624 pixels of height.
    items.add (juce::FlexItem (voiceRack).withHeight ((float) rackHeight).withMargin (juce::FlexItem::Margin (0, 0, (float) rackGap, 0)));
    items.add (juce::FlexItem (masterRack).withHeight ((float) rackHeight));
    layoutColumn (std::move (items), getContentBounds().toFloat(), juce::FlexBox::AlignItems::stretch);
}
} // namespace quarlow::ui::widgets
