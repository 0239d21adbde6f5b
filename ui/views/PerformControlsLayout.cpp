/*
 * Divides the live-control strip into two pairs of rows, each a heading row above a control row.
 * Every row is cut from the top of one shrinking area, and groups are then cut from left to right.
 * Headings and controls use the same group widths and 16 px gaps, so a width changed in one row
 * must be changed in its partner.
 */
#include "PerformControlsLayout.h"
#include "ui/RectangleSlicing.h"

#include "RowPlacement.h"

namespace quarlow::ui::widgets
{
namespace
{
using namespace quarlow::ui::layout;
// Skips the gap if something would remain below it; an area of 3 px with a 4 px gap keeps its 3
// px.
void gapTop (juce::Rectangle<int>& area, int gap)
{
    if (area.getHeight() > gap)
        area.removeFromTop (gap);
}

// Parts of equal width with 8 px gaps inside a group; the last takes what is left.
template <size_t N>
void splitGroup (juce::Rectangle<int> group, int eachWidth, const std::array<juce::Rectangle<int>*, N>& parts)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (i > 0)
            skipLeft (group, 8);
        *parts[i] = i + 1 < N ? takeLeft (group, eachWidth) : group;
    }
}
} // namespace

PerformControlsLayout layoutPerformControls (juce::Rectangle<int> bounds)
{
    PerformControlsLayout l;
    auto area = bounds;

    auto headings = takeTop (area, 24);
    gapTop (area, 4);
    l.voiceHeading = takeLeft (headings, 328);
    skipLeft (headings, 16);
    l.phraseHeading = takeLeft (headings, 216);
    skipLeft (headings, 16);
    l.modeHeading = takeLeft (headings, 160);
    skipLeft (headings, 16);
    // The caption is taken from the right before the release heading gets the rest. In a 900 px
    // strip 148 px remain after the mode group, so the caption takes them all and the release
    // heading is empty.
    l.modeCaption = headings.removeFromRight (juce::jmin (216, headings.getWidth()));
    l.releaseHeading = headings;

    auto controls = takeTop (area, 48);
    gapTop (area, 8);
    // (328 - 16) / 3 gives 104 px for each of the three chips.
    splitGroup<3> (takeLeft (controls, 328), (328 - 16) / 3, { &l.octave, &l.glide, &l.legato });
    skipLeft (controls, 16);
    splitGroup<2> (takeLeft (controls, 216), (216 - 8) / 2, { &l.previewLoop, &l.latch });
    skipLeft (controls, 16);
    splitGroup<3> (takeLeft (controls, 160), 48, { &l.modes[0], &l.modes[1], &l.modes[2] });
    skipLeft (controls, 16);
    RowPlacement retrigAndRelease (controls, 8);
    l.retrigger = retrigAndRelease.take (104);
    l.release = retrigAndRelease.take (160);

    auto secondHeadings = takeTop (area, 24);
    gapTop (area, 4);
    // 272 is the root box, its gap and the scale box: 104 + 8 + 160.
    l.keyHeading = takeLeft (secondHeadings, 272);
    skipLeft (secondHeadings, 16);
    l.arpHeading = secondHeadings;

    auto secondControls = takeTop (area, 48);
    RowPlacement key (secondControls, 8);
    l.keyRoot = key.take (104);
    l.keyScale = key.take (160);
    skipLeft (secondControls, 16);
    RowPlacement arp (secondControls, 8);
    l.arpPattern = arp.take (160);
    l.arpRate = arp.take (104);
    return l;
}
} // namespace quarlow::ui::widgets
