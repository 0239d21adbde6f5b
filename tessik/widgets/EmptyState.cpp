/*
 * Draws a centred placeholder block of icon, title, message and button. The setters that change
 * the layout call resized() and repaint() themselves, since new text leaves the component's size
 * as it was and JUCE would not lay it out again. blockBounds() works out the block afresh from the
 * current state, and paint(), resized() and backdropBounds() all start from it, so there is no
 * cached geometry to update.
 */
#include "EmptyState.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/ThemeContrast.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
constexpr int blockWidthMax = 336;
constexpr int lineHeight = 24;
constexpr int backdropPadX = 24;
constexpr int backdropPadY = 12;
} // namespace

EmptyState::EmptyState()
{
    setOpaque (false);
    // Clicks on the placeholder itself pass through to what lies behind it, while the child button
    // still receives its own.
    setInterceptsMouseClicks (false, true);
}

EmptyState::~EmptyState() = default;

void EmptyState::setTitle (juce::String newTitle)
{
    if (newTitle == title)
        return;
    title = std::move (newTitle);
    // Qualified because this class's own setTitle() hides JUCE's, which sets the title that screen
    // readers use.
    juce::Component::setTitle (title);
    resized();
    repaint();
}

void EmptyState::setMessage (juce::String newMessage)
{
    if (newMessage == message)
        return;
    message = std::move (newMessage);
    setDescription (message);
    resized();
    repaint();
}

void EmptyState::setActionText (juce::String text)
{
    if (text == actionText)
        return;
    actionText = std::move (text);
    rebuildActionButton();
    resized();
    repaint();
}

void EmptyState::setIcon (IconPainter painter)
{
    // Two std::function objects can't be compared, so there is no early return for an unchanged
    // painter.
    iconPainter = std::move (painter);
    resized();
    repaint();
}

void EmptyState::setBackdrop (bool shouldHaveBackdrop)
{
    if (backdrop == shouldHaveBackdrop)
        return;
    backdrop = shouldHaveBackdrop;
    repaint();
}

void EmptyState::rebuildActionButton()
{
    if (actionText.isEmpty())
    {
        actionButton.reset();
        return;
    }
    if (actionButton == nullptr)
    {
        actionButton = std::make_unique<CommandButton> (actionText, 0);
        // onAction is looked up at each click, so the owner may set or replace it after the button
        // exists. Later texts reuse the button and this handler.
        actionButton->onClick = [this]
        {
            if (onAction)
                onAction();
        };
        addAndMakeVisible (*actionButton);
    }
    actionButton->setButtonText (actionText);
    actionButton->setTitle (actionText);
}

int EmptyState::messageHeight (int width) const
{
    if (message.isEmpty() || width <= 0)
        return 0;
    juce::TextLayout layout;
    juce::AttributedString text;
    text.append (message, tessik::type::font (tessik::type::style::bodySmall));
    text.setWordWrap (juce::AttributedString::byWord);
    layout.createLayout (text, (float) width);
    // Counts rows of 24 pixels, not the layout's own lines: a layout 50 pixels high gives 2.08,
    // rounded up to 3 rows or 72 pixels. The limit of 3 matches the one paint() gives
    // drawFittedText().
    const int lines = juce::jlimit (1, 3, (int) std::ceil (layout.getHeight() / (float) lineHeight));
    return lines * lineHeight;
}

int EmptyState::contentHeight (int messageWidth) const
{
    // With an icon: 32 for it, a gap of 12 and 24 for the title make 68. paint() cuts the same
    // slices, so change both together.
    int height = iconPainter ? 68 : 24;
    if (message.isNotEmpty())
        height += messageHeight (messageWidth) + 4;
    return height;
}

juce::Rectangle<int> EmptyState::blockBounds() const
{
    const int w = getWidth(), h = getHeight();
    // The 56 is the gap of 12 above the button plus its height of 44, as in resized(). An icon, a
    // two-row message and a button make 68 + 48 + 4 + 56 = 176.
    const int blockHeight = contentHeight (blockWidthMax) + (actionButton != nullptr ? 56 : 0);
    const int blockWidth = juce::jmax (0, juce::jmin (w, blockWidthMax));
    // Centred, but not left of 0: at width 400 the block starts at 200 - 168 = 32, at 300 the -18
    // becomes 0. top follows the same rule, so a block that is too tall keeps its top in view and
    // runs past the bottom.
    const int left = juce::jmax (0, w >= blockWidthMax ? juce::jmin (w / 2 - blockWidthMax / 2, w - blockWidthMax) : w / 2 - blockWidthMax / 2);
    const int top = juce::jmax (0, h >= blockHeight ? juce::jmin (h / 2 - blockHeight / 2, h - blockHeight) : h / 2 - blockHeight / 2);
    return { left, top, blockWidth, blockHeight };
}

juce::Rectangle<int> EmptyState::backdropBounds() const
{
    if (! backdrop)
        return {};
    return blockBounds().expanded (backdropPadX, backdropPadY).getIntersection (getLocalBounds());
}

void EmptyState::paint (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    auto block = blockBounds();

    auto messageColour = theme.colour (ColourRole::textMuted);
    if (backdrop)
    {
        const auto plate = theme.colour (ColourRole::surfaceRaised);
        g.setColour (plate);
        g.fillRoundedRectangle (backdropBounds().toFloat(), 4.0f);
        g.setColour (theme.colour (ColourRole::borderSubtle).withMultipliedAlpha (0.6f));
        g.drawRoundedRectangle (backdropBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
        // Read on the plate: the muted text colour falls under 4.5 : 1 on it in some looks.
        if (tessik::theme::contrastOver (messageColour, plate) < 4.5f)
            messageColour = theme.colour (ColourRole::textPrimary);
    }

    if (iconPainter)
    {
        const int iconHeight = juce::jmin (32, block.getHeight());
        const juce::Rectangle<float> icon ((float) block.getCentreX() - 16.0f, (float) block.getY(), 32.0f, (float) iconHeight);
        iconPainter (g, icon, theme.colour (ColourRole::textMuted).withMultipliedAlpha (0.62f));
        block.removeFromTop (iconHeight);
        block.removeFromTop (juce::jmin (12, block.getHeight()));
    }

    tessik::type::drawText (g, tessik::type::style::title, title, block.removeFromTop (juce::jmin (lineHeight, block.getHeight())), theme.colour (ColourRole::textPrimary),
                            juce::Justification::centred);

    if (message.isNotEmpty())
    {
        block.removeFromTop (juce::jmin (4, block.getHeight()));
        const auto area = block.withHeight (juce::jmin (block.getHeight(), messageHeight (block.getWidth())));
        g.setColour (messageColour);
        g.setFont (tessik::type::font (tessik::type::style::bodySmall));
        g.drawFittedText (message, area, juce::Justification::centredTop, 3);
    }
}

void EmptyState::resized()
{
    if (actionButton == nullptr)
        return;
    const auto block = blockBounds();
    // Estimated from the character count, not measured: 12 characters give 120, while 6 give 72
    // and are raised to 96.
    const int width = juce::jmax (96, actionText.length() * 8 + 24);
    const int top = block.getY() + contentHeight (block.getWidth()) + 12;
    actionButton->setBounds (block.getCentreX() - width / 2, top, width, 44);
}
} // namespace tessik::widgets
