/*
 * Cuts the page rectangle into the bounds of each part of the Pattern page, with no state and no
 * components touched. The entry point slices the page from the top down, so each cut starts where
 * the previous one ended, and hands every row to a helper that fills its share of the result. The
 * helpers receive their row by value and can consume it freely. Label and control rows are cut
 * separately but share group widths and gaps, which is what keeps each label above its group.
 */
#include "PatternPageLayout.h"
#include "ui/RectangleSlicing.h"

#include "PageHeader.h"
#include "RowPlacement.h"

namespace quarlow::ui::widgets
{
namespace
{
using namespace quarlow::ui::layout;
constexpr int labelRowHeight = 24, labelRowGap = 4;
constexpr int controlRowHeight = 48, controlRowGap = 16;
constexpr int minimumGridAreaHeight = 200;
constexpr int bottomSpacer = 16, bottomRowHeight = 96;
constexpr int groupGap = 16, controlGap = 8;
constexpr int buttonWidth = 104;
// Each group width is the sum of its controls: 4 * 104 + 3 * 8 = 440 for preview and 2 * 104 + 8 =
// 216 for phrase. Changing a button width or gap means changing these too, or the labels drift
// from their controls.
constexpr int previewGroupWidth = 440, toolGroupWidth = 216, phraseGroupWidth = 216;
constexpr int octaveStripHeight = 24, octaveButtonWidth = 56;
constexpr int emptyStateInsetX = 104, emptyStateInsetY = 48;
// Three 48 px sliders, the 104 px pad and three 8 px gaps: 144 + 104 + 24 = 272.
constexpr int performanceStripWidth = 272, keyboardGap = 16;
constexpr int sliderWidth = 48, padWidth = 104;

void layoutLabels (PatternPageLayout& layout, juce::Rectangle<int> row)
{
    layout.previewLabel = takeLeft (row, previewGroupWidth);
    skipLeft (row, groupGap);
    layout.editModeLabel = takeLeft (row, toolGroupWidth);
    skipLeft (row, groupGap);
    layout.phraseLabel = takeLeft (row, phraseGroupWidth);
    skipLeft (row, groupGap);
    layout.rootLabel = takeLeft (row, buttonWidth);
    skipLeft (row, controlGap);
    layout.retrigLabel = takeLeft (row, buttonWidth);
}

void layoutControls (PatternPageLayout& layout, juce::Rectangle<int> row)
{
    {
        RowPlacement place (row, controlGap);
        layout.notePreview = place.take (buttonWidth);
        layout.previewLoop = place.take (buttonWidth);
        layout.allOff = place.take (buttonWidth);
        layout.patternLock = place.take (buttonWidth);
    }
    skipLeft (row, groupGap);
    {
        auto group = takeLeft (row, toolGroupWidth);
        // A full 216 px group gives (216 - 24) / 4 = 48 px a tool; jmax stops a very narrow group
        // from yielding a negative width.
        const int toolWidth = juce::jmax (0, (group.getWidth() - 3 * controlGap) / 4);
        RowPlacement place (group, controlGap);
        for (size_t i = 0; i < 3; ++i)
            layout.tools[i] = place.take (toolWidth);
        // The fourth tool takes the remainder, so pixels lost to the division land there. The gap
        // is dropped when it would swallow what is left.
        if (group.getWidth() > controlGap)
            group.removeFromLeft (controlGap);
        layout.tools[3] = group;
    }
    skipLeft (row, groupGap);
    {
        RowPlacement place (row, controlGap);
        layout.bars = place.take (buttonWidth);
        layout.rate = place.take (buttonWidth);
    }
    skipLeft (row, groupGap);
    RowPlacement place (row, controlGap);
    layout.root = place.take (buttonWidth);
    layout.retrig = place.take (buttonWidth);
}

void layoutGridArea (PatternPageLayout& layout, juce::Rectangle<int> area)
{
    auto top = takeTop (area, octaveStripHeight);
    // The limit keeps the lower strip within the height left after the upper one, so a short area
    // ends with an empty grid, not a negative one.
    auto bottom = area.removeFromBottom (juce::jlimit (0, area.getHeight(), octaveStripHeight));
    layout.grid = area;
    layout.octaveUp = takeLeft (top, octaveButtonWidth);
    layout.octaveDown = takeLeft (bottom, octaveButtonWidth);

    // Insets stop at half the grid, so the message area shrinks to nothing instead of inverting. A
    // 152 px high grid keeps the full 48 px inset and leaves 56 px.
    const int insetX = juce::jmin (emptyStateInsetX, area.getWidth() / 2);
    const int insetY = juce::jmin (emptyStateInsetY, area.getHeight() / 2);
    layout.emptyState = area.reduced (insetX, insetY);
}

void layoutBottomRow (PatternPageLayout& layout, juce::Rectangle<int> row)
{
    // The strip is cut first at its fixed width, so the keyboard absorbs every change in page
    // width.
    auto strip = row.removeFromRight (juce::jmin (performanceStripWidth, row.getWidth()));
    if (row.getWidth() > keyboardGap)
        row.removeFromRight (keyboardGap);
    layout.keyboard = row;

    RowPlacement place (strip, controlGap);
    layout.bend = place.take (sliderWidth);
    layout.mod = place.take (sliderWidth);
    layout.vel = place.take (sliderWidth);
    layout.press = place.take (padWidth);
}
} // namespace

PatternPageLayout layoutPatternPage (juce::Rectangle<int> page)
{
    using primitives::PageHeader;
    PatternPageLayout layout;
    auto area = page;
    layout.header = takeTop (area, PageHeader::preferredHeight);
    takeTop (area, PageHeader::gutter);

    layoutLabels (layout, takeTop (area, labelRowHeight));
    takeTop (area, labelRowGap);
    layoutControls (layout, takeTop (area, controlRowHeight));
    takeTop (area, controlRowGap);

    // The grid keeps its minimum even when the page is too short; the bottom row then runs past the edge.
    const int gridHeight = juce::jmax (minimumGridAreaHeight, area.getHeight() - bottomSpacer - bottomRowHeight);
    layoutGridArea (layout, juce::Rectangle<int> (area.getX(), area.getY(), area.getWidth(), gridHeight));
    layoutBottomRow (layout, { area.getX(), area.getY() + gridHeight + bottomSpacer, area.getWidth(), bottomRowHeight });
    return layout;
}
} // namespace quarlow::ui::widgets
