/*
 * Draws a titled band and lines up effect cards inside it, with arrows in the gaps between
 * neighbours. setCards() keeps weak references to the cards and ends in resized(), which asks
 * layoutFxRack for the bounds of the title and the cards. paint() reads those bounds back from the
 * label and the cards, so the layout has to run before the rule and the arrows can land in the
 * right place. Both work from liveCards(), so a card deleted elsewhere drops out without leaving a
 * dangling pointer.
 */
#include "FxRackSection.h"

#include "FxRackLayout.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr float frameRadius = 12.0f;
constexpr float accentLength = 132.0f;
constexpr int arrowRise = 48;
} // namespace

FxRackSection::FxRackSection (const juce::String& title)
{
    // The band itself lets clicks through, while its child cards still receive them.
    setInterceptsMouseClicks (false, true);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (type::font (type::style::italic));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, token (Token::textSecondary));
    // A theme change recolours the label through this tag.
    titleLabel.getProperties().set ("quarlow.theme.label", juce::String (tokenName (Token::textSecondary)));
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
}

FxRackSection::~FxRackSection() = default;

// Null entries are stored, but liveCards() skips them, so they get neither bounds nor an arrow.
// The order of the list decides which rectangle a card gets and which neighbours an arrow joins.
void FxRackSection::setCards (const std::vector<juce::Component*>& newCards)
{
    cards.clear();
    for (auto* card : newCards)
    {
        cards.emplace_back (card);
        if (card != nullptr)
            addAndMakeVisible (card);
    }
    resized();
}

std::vector<juce::Component*> FxRackSection::liveCards() const
{
    std::vector<juce::Component*> live;
    for (const auto& card : cards)
        if (auto* c = card.getComponent())
            live.push_back (c);
    return live;
}

void FxRackSection::resized()
{
    const auto live = liveCards();
    // The count passed here is that of the live cards, and the loop below indexes rects.cards by
    // it, so the layout must return at least that many rectangles.
    const auto rects = layoutFxRack (getLocalBounds(), (int) live.size());
    titleLabel.setBounds (rects.label);
    for (size_t i = 0; i < live.size(); ++i)
        live[i]->setBounds (rects.cards[i]);
}

void FxRackSection::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto hair = token (Token::borderHair);
    const auto frame = juce::Rectangle<float> (0.0f, 1.0f, w, juce::jmax (0.0f, h - 2.0f));
    g.setColour (token (Token::bgSurface).withAlpha (0.46f));
    g.fillRoundedRectangle (frame, frameRadius);
    g.setColour (hair.withAlpha (0.16f));
    g.drawRoundedRectangle (frame.reduced (0.5f), frameRadius, 1.0f);

    // The rule under the title: a hairline fading in from the left, an accent fading out over it.
    const auto label = titleLabel.getBounds();
    int ruleY = label.getBottom();
    if (ruleY + 4 <= getHeight())
        ruleY += 4;
    const float y1 = (float) ruleY + 0.5f;
    g.setGradientFill (juce::ColourGradient (hair.withAlpha (0.01f), 0.0f, y1, hair.withAlpha (0.34f), w * 0.42f, y1, false));
    g.fillRect (0.0f, y1 - 0.5f, w, 1.0f);
    const auto accent = token (Token::accentDisplay);
    g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.48f), 0.0f, y1, accent.withAlpha (0.01f), accentLength, y1, false));
    g.fillRect (0.0f, y1 - 0.75f, accentLength, 1.5f);

    // The signal's way from each card to the next.
    const auto live = liveCards();
    g.setColour (hair.withAlpha (0.58f));
    for (size_t i = 1; i < live.size(); ++i)
    {
        const auto previous = live[i - 1]->getBounds();
        const auto next = live[i]->getBounds();
        // An arrow stays 4 px clear of both cards, so a gap of 8 px or less gets none. With one
        // card ending at x = 200 and the next starting at 220, the shaft runs from 204 to 211 and
        // the head reaches 216.
        if (next.getX() - 4 <= previous.getRight() + 4)
            continue;
        const float y = (float) (previous.getY() + arrowRise);
        const float tip = (float) next.getX() - 4.0f;
        g.drawLine ((float) previous.getRight() + 4.0f, y, tip - 5.0f, y, 1.5f);
        juce::Path head;
        head.startNewSubPath (tip - 5.0f, y - 3.0f);
        head.lineTo (tip, y);
        head.lineTo (tip - 5.0f, y + 3.0f);
        g.strokePath (head, juce::PathStrokeType (1.5f));
    }
}
} // namespace quarlow::ui::widgets
