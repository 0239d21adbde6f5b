/*
 * Divides a card into a header, a right column for two knobs and a left stack in which the wave
 * view takes the height the fixed rows leave.
 */
#include "ui/widgets/OscCardLayout.h"

namespace quarlow::ui::widgets
{
OscCardLayout layoutOscCard (juce::Rectangle<int> bounds)
{
    OscCardLayout layout;
    const auto content = bounds.reduced (16, 8);
    if (content.getWidth() <= 0 || content.getHeight() <= 0)
        return layout;

    layout.rects[OscCardLayout::header] = content.withHeight (24);
    const auto body = content.withTrimmedTop (32);
    if (body.isEmpty())
        return layout;

    // A 400 by 300 card has a body of 368 by 252: the right column takes 104, the gap 8 and the
    // left stack 256.
    const auto rightWidth = juce::jmin (104, body.getWidth());
    const auto right = body.withLeft (body.getRight() - rightWidth);
    const auto left = body.withWidth (juce::jmax (body.getWidth() - rightWidth - 8, 0));
    layout.rects[OscCardLayout::rightColumn] = right;
    layout.rects[OscCardLayout::shapeBox] = right.withHeight (juce::jmin (86, right.getHeight()));
    // 94 is the SHAPE box's 86 plus a gap of 8.
    layout.rects[OscCardLayout::levelBox] = right.withTrimmedTop (94).withHeight (juce::jmax (0, juce::jmin (74, right.getHeight() - 94)));

    const auto fixedHeight = 8 + 36 + 8 + 24;
    // With a body 252 high the view gets 252 - 76 = 176.
    const auto viewHeight = juce::jmax (left.getHeight() - fixedHeight, 0);
    layout.rects[OscCardLayout::waveView] = left.withHeight (viewHeight);
    layout.rects[OscCardLayout::waveStrip] = left.withTrimmedTop (viewHeight + 8).withHeight (36);
    layout.rects[OscCardLayout::scrubRow] = left.withTrimmedTop (viewHeight + 8 + 36 + 8).withHeight (24);
    return layout;
}
} // namespace quarlow::ui::widgets
