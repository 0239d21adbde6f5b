/*
 * Computes a rack's label and card rectangles from its bounds alone, working downwards from the
 * label and clamping sizes at zero when room runs out.
 */
#include "FxRackLayout.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int sideInset = 16;
constexpr int labelTop = 4;
constexpr int labelHeight = 24;
constexpr int labelToCards = 8;
constexpr int cardGap = 16;
} // namespace

FxRackRects layoutFxRack (juce::Rectangle<int> bounds, int cardCount)
{
    FxRackRects rects;
    const int innerWidth = juce::jmax (0, bounds.getWidth() - 2 * sideInset);
    const int x = bounds.getX() + sideInset;
    const int h = bounds.getHeight();
    rects.label = { x, bounds.getY() + labelTop, innerWidth, juce::jmin (labelHeight, juce::jmax (0, h - 8)) };

    if (cardCount <= 0)
        return rects;

    int top = rects.label.getBottom();
    // The gap gives way before the cards' height goes negative: at h = 30 the label is 22 high,
    // the gap 4 and the cards 0.
    top += juce::jmin (labelToCards, juce::jmax (0, bounds.getBottom() - top));
    const int cardsHeight = juce::jmax (0, bounds.getBottom() - top);

    const int cardWidth = juce::jmax (0, (innerWidth - cardGap * cardCount + cardGap) / cardCount);
    int cx = x;
    for (int i = 0; i < cardCount; ++i)
    {
        // Integer division drops pixels: an inner width of 969 with three cards gives 312 each,
        // and the last, starting 656 in, takes 313 to end flush with the label.
        const int width = i == cardCount - 1 ? juce::jmax (0, x + innerWidth - cx) : cardWidth;
        rects.cards.emplace_back (cx, top, width, cardsHeight);
        cx += cardWidth + cardGap;
    }
    return rects;
}
} // namespace quarlow::ui::widgets
