/*
 * Keeps a sound source's card in step with its level parameter, which decides whether the source
 * counts as on. A power click asks rememberedLevel for a new level; the listener hears that change
 * like one from the knob or the host, and refreshPowerFromLevel() then sets isOff, the dimming and
 * the button. The derived card supplies texts, dropdown and formatters, and has to call
 * applyInitialPowerState() itself, since this constructor leaves the power look unset.
 */
#include "ui/widgets/PoweredSourceCard.h"
#include "SoundValueFormats.h"

#include "processor/QuarlowAudioProcessor.h"
#include "tessik/type/TypeScale.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/ParameterAccess.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/FlexLayout.h"
#include "ui/widgets/IgnoresParentAlpha.h"

namespace quarlow::ui::widgets
{
namespace
{

juce::Rectangle<int> rounded (const juce::FlexItem& item)
{
    return item.currentBounds.toNearestInt();
}

// Serves as a gap in rows and columns alike when both sides are equal, as in fixed (8, 8).
juce::FlexItem fixed (float width, float height)
{
    return juce::FlexItem (width, height);
}
} // namespace

PoweredSourceCard::PoweredSourceCard (QuarlowAudioProcessor& p, const Texts& texts,
                                      std::unique_ptr<tessik::widgets::ChoiceDropdown> choice,
                                      std::function<juce::String (double)> levelText,
                                      std::function<juce::String (double)> secondText)
    : apvts (p.apvts),
      processor (p),
      levelId (texts.levelId),
      rememberedLevel (audibleSourceLevelDb, AudibleSetting::fallbackFor (p.apvts.getParameter (texts.levelId), audibleSourceLevelDb, 0.0f))
{
    setHierarchyTier (*this, HierarchyTier::primary);
    setTitle (texts.accessibleTitle);
    properties::setCardName (*this, texts.title);

    title.setText (texts.title, juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setInterceptsMouseClicks (false, false);
    title.setFont (tessik::type::font (tessik::type::style::caption));
    title.setColour (juce::Label::textColourId, token (Token::textSecondary));
    addAndMakeVisible (title);

    powerButton = primitives::makePowerToggle (texts.powerTitle, texts.powerHelp);
    powerButton->onClick = [this] { togglePower(); };
    addAndMakeVisible (*powerButton);

    // The dropdown must not be null: it is used at once, and the card owns it from here on.
    dropdown = std::move (choice);
    dropdown->setHeaderStyle (tessik::widgets::ChoiceDropdown::cardHeaderStyle);
    dropdown->setJustificationType (juce::Justification::centredLeft);
    dropdown->setCompact (true);
    addAndMakeVisible (*dropdown);

    const auto makeSourceKnob = [this] (int size, const juce::String& label, std::function<juce::String (double)> text,
                                        const juce::String& tooltip, const juce::String& id)
    {
        auto knob = std::make_unique<tessik::widgets::Knob> (size, false, false);
        knob->setLabel (label);
        knob->setValueFormatter (std::move (text));
        knob->setTooltip (tooltip);
        knob->attachToParameter (apvts, id);
        matrix::wireKnobIfModulatable (*knob, processor, id);
        addAndMakeVisible (*knob);
        return knob;
    };
    levelKnob = makeSourceKnob (2, "LEVEL", std::move (levelText), texts.levelTooltip, texts.levelId);
    secondKnob = makeSourceKnob (0, texts.secondLabel, std::move (secondText), texts.secondTooltip, texts.secondId);

    // Covers every way the level can change, so no code that writes it has to update the power
    // look as well.
    levelListener = tessik::widgets::AsyncParamListener::forComponent (apvts, { texts.levelId }, *this,
                                                                        [] (PoweredSourceCard& card) { card.refreshPowerFromLevel(); });
}

PoweredSourceCard::~PoweredSourceCard()
{
    // The callback uses rememberedLevel, which member order would destroy before the listener, so
    // listening ends first.
    levelListener.reset();
}

void PoweredSourceCard::applyInitialPowerState()
{
    refreshPowerFromLevel();
}

// isOff, as last set by applyPowerState(), tells which way to switch. The look is not touched
// here; it follows from the level through the listener.
void PoweredSourceCard::togglePower() { rememberedLevel.togglePower (apvts, levelId, isOff, sourceOffLevelDb); }

void PoweredSourceCard::refreshPowerFromLevel()
{
    const auto level = rawParameterValue (apvts, levelId);
    rememberedLevel.observe (level);
    // A level exactly at sourceOffLevelDb already counts as off; anything above it is on.
    applyPowerState (level <= sourceOffLevelDb);
}

// Changes the look and isOff without writing the parameter, so a call that disagrees with the
// level lasts until the next refresh.
void PoweredSourceCard::applyPowerState (bool off)
{
    isOff = off;
    // The secondary tier's alphas: the card itself stays on the primary tier.
    const auto controlsAlpha = off ? 0.82f : 0.92f;
    primitives::setAlphaUnlessIgnored (dropdown.get(), controlsAlpha);
    primitives::setAlphaUnlessIgnored (levelKnob.get(), controlsAlpha);
    primitives::setAlphaUnlessIgnored (secondKnob.get(), controlsAlpha);
    primitives::setAlphaUnlessIgnored (&title, off ? 0.82f : 0.88f);
    // A notification would count as a click, run togglePower() and write the level again.
    powerButton->setToggleState (! off, juce::dontSendNotification);
    repaint();
}

void PoweredSourceCard::resized()
{
    // The 8 px margins use up 16 px each way, so a smaller card has no content area and its
    // children keep their bounds.
    if (getWidth() <= 16 || getHeight() <= 16)
        return;
    const auto content = getLocalBounds().reduced (8).toFloat();
    const auto align = juce::FlexBox::AlignItems::stretch;

    // Header, dropdown and gaps take 24 + 4 + 28 + 8 = 64 px. A card 316 px high has 300 px of
    // content and so a 236 px body.
    auto column = layoutColumn ({ juce::FlexItem().withHeight (24.0f), fixed (4, 4), juce::FlexItem().withHeight (28.0f), fixed (8, 8),
                                  juce::FlexItem().withFlex (1.0f) },
                                content, align);
    const auto header = column.items[0].currentBounds;
    const auto dropdownRow = rounded (column.items[2]);
    const auto body = column.items[4].currentBounds;

    auto headerRow = layoutRow ({ juce::FlexItem().withFlex (1.0f).withHeight (header.getHeight()), fixed (8, 8), fixed (24, 24) },
                                header, juce::FlexBox::AlignItems::center);
    title.setBounds (rounded (headerRow.items[0]));
    const auto slot = rounded (headerRow.items[2]);
    powerButton->setBounds (slot.withSizeKeepingCentre (juce::jmin (24, slot.getWidth()), juce::jmin (24, slot.getHeight())));

    dropdown->setBounds (dropdownRow);

    if (body.isEmpty())
        return;
    // Equal flexible items above and below centre the knobs: they need 108 + 8 + 104 = 220 px, so
    // a 236 px body leaves 8 px at each end.
    auto bodyColumn = layoutColumn ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem().withHeight (108.0f), fixed (8, 8),
                                      juce::FlexItem().withHeight (104.0f), juce::FlexItem().withFlex (1.0f) },
                                    body, align);
    if (const auto level = rounded (bodyColumn.items[1]); ! level.isEmpty())
        levelKnob->setBounds (level);
    if (const auto second = rounded (bodyColumn.items[3]); ! second.isEmpty())
        secondKnob->setBounds (second);
}
} // namespace quarlow::ui::widgets
