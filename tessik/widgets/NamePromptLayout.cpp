/*
 * Computes the prompt's full height and places its field and buttons. The buttons are cut from the
 * bottom first, then the rows and the field from the top, so lack of height squeezes the field
 * before the buttons. Both functions use the same constants and must change together.
 */
#include "NamePromptLayout.h"

namespace tessik::widgets::name_prompt_layout
{
namespace
{
constexpr int padding = 16;
constexpr int titleRow = 32;
constexpr int messageRow = 24;
constexpr int gap = 12;
constexpr int fieldHeight = 48;
constexpr int buttonHeight = 44;
constexpr int buttonWidth = 104;
constexpr int buttonGap = 8;
} // namespace

int contentHeight (bool hasMessage)
{
    // Without a message 32 + 32 + 12 + 48 + 12 + 44 = 180, and with one 204.
    return 2 * padding + titleRow + (hasMessage ? messageRow : 0) + gap + fieldHeight + gap + buttonHeight;
}

Parts layout (juce::Rectangle<int> bounds, bool hasMessage)
{
    auto inner = bounds.reduced (padding);
    inner.setSize (juce::jmax (0, inner.getWidth()), juce::jmax (0, inner.getHeight()));
    const int width = inner.getWidth();

    Parts parts;
    auto buttons = inner.removeFromBottom (juce::jmin (inner.getHeight(), buttonHeight));
    // Confirm is placed first, at the right; cancel gets what is left. An inner width of 150 gives
    // 104, a gap of 8 and 38.
    parts.confirm = buttons.removeFromRight (juce::jmin (width, buttonWidth));
    buttons.removeFromRight (juce::jmin (buttonGap, buttons.getWidth()));
    parts.cancel = buttons.removeFromRight (juce::jmin (buttonWidth, buttons.getWidth()));

    // What is left above the buttons holds the rows and the field; a squeezed prompt narrows
    // the field, never lays it under the buttons.
    inner.removeFromBottom (juce::jmin (inner.getHeight(), gap));
    inner.removeFromTop (juce::jmin (inner.getHeight(), titleRow));
    if (hasMessage)
        inner.removeFromTop (juce::jmin (inner.getHeight(), messageRow));
    inner.removeFromTop (juce::jmin (inner.getHeight(), gap));
    parts.field = inner.removeFromTop (juce::jmin (inner.getHeight(), fieldHeight));
    return parts;
}
} // namespace tessik::widgets::name_prompt_layout
