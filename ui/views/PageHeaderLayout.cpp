/*
 * Computes the header's rectangles from plain numbers, without touching a component. The actions
 * claim their width first, from the right; what remains is cut from the right again for the
 * caption and the subtitle, and the title gets the rest. When space runs out the title therefore
 * shrinks first and the caption last.
 */
#include "PageHeaderLayout.h"

#include "ui/PackLeft.h"

namespace quarlow::ui::primitives
{
namespace
{
constexpr int leftInset = 4;
constexpr int actionGap = 8;
constexpr int maxActionHeight = 48;
constexpr int textToActionsGap = 8;
constexpr int captionWidth = 160;
constexpr int captionLeadGap = 16; // keeps a widened caption off the subtitle's last letter
constexpr int subtitleWidth = 272;

// Widths of 80 and 24 give 80 + 8 + 24 = 112. A negative width counts as zero but still brings its
// gap, and the total never exceeds the limit.
int actionsBandWidth (const std::vector<int>& widths, int limit)
{
    int total = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        total += juce::jmax (0, widths[i]) + (i > 0 ? actionGap : 0);
    return juce::jlimit (0, juce::jmax (0, limit), total);
}
} // namespace

PageHeaderRects layoutPageHeader (int w, int h, const std::vector<int>& actionWidths, bool hasSubtitle, bool hasCaption,
                                  int captionTextWidth)
{
    PageHeaderRects rects;
    w = juce::jmax (0, w);
    h = juce::jmax (0, h);
    const int inset = juce::jmin (leftInset, w);
    const int areaWidth = w - inset;
    const int bandWidth = actionsBandWidth (actionWidths, areaWidth);
    // The band ends at the right edge: with w = 800 and a band of 112, it starts at 4 + 796 - 112
    // = 688.
    const int bandX = inset + areaWidth - bandWidth;

    int bandY = 0, bandHeight = h;
    if (bandWidth > 0 && h > 0)
    {
        // A 60 px strip gives a 48 px band at y = 6.
        bandHeight = juce::jmin (maxActionHeight, h);
        bandY = (h - bandHeight) / 2;
    }
    rects.actions = packLeft ({ bandX, bandY, bandWidth, bandHeight }, actionWidths, actionGap);

    int textWidth = w - bandWidth;
    // The jmin keeps the text width from going below zero.
    if (! actionWidths.empty())
        textWidth -= juce::jmin (textToActionsGap, textWidth);

    juce::Rectangle<int> text (0, 0, textWidth, h);
    if (hasCaption)
        // A caption such as "3 ACTIVE ROUTES, 1 PARTIAL ROUTE" is wider than the usual column: it
        // takes what it needs rather than being cut.
        rects.caption = text.removeFromRight (
            juce::jmin (juce::jmax (captionWidth, captionTextWidth + captionLeadGap), text.getWidth()));
    if (hasSubtitle)
        rects.subtitle = text.removeFromRight (juce::jmin (subtitleWidth, text.getWidth()));
    rects.title = text;
    return rects;
}
} // namespace quarlow::ui::primitives
