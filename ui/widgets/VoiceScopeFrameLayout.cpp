/*
 * Works out the frame's rectangles from its bounds alone, with no component involved, and maps a
 * click position back to a selector segment. The scope is always derived last, from the well.
 */
#include "VoiceScopeFrameLayout.h"

#include "FlexLayout.h"

namespace quarlow::ui::widgets
{
VoiceScopeFrameLayout layoutVoiceScopeFrame (juce::Rectangle<int> bounds, bool withSelector)
{
    VoiceScopeFrameLayout layout;
    // Empty bounds leave every rectangle empty, which the frame's paint and mouseDown take as
    // nothing to draw or hit.
    if (bounds.isEmpty())
        return layout;

    const auto area = bounds.toFloat();
    using Align = juce::FlexBox::AlignItems;
    if (! withSelector)
    {
        const auto column = layoutColumn ({ juce::FlexItem().withFlex (1.0f).withMargin (8.0f) }, area, Align::stretch);
        layout.well = column.items[0].currentBounds.toNearestInt();
    }
    else
    {
        const juce::Rectangle<float> strip (area.getX() + 8.0f, area.getY() + 8.0f, juce::jmax (area.getWidth() - 16.0f, 0.0f), 24.0f);
        const auto row = layoutRow ({ juce::FlexItem (160.0f, 24.0f), juce::FlexItem().withFlex (1.0f) }, strip, Align::center);
        // The flex row leaves the item at 160 even when the strip is narrower: clip it to the strip.
        layout.selector = row.items[0].currentBounds.toNearestInt().getIntersection (strip.toNearestInt());
        // The first two items only hold the place of the 8 px margin and 24 px strip computed
        // above, so the sizes must change together. Bounds of 300 x 200 put the selector at (8, 8,
        // 160, 24) and the well at (8, 40, 284, 152).
        const auto column = layoutColumn ({ juce::FlexItem (8.0f, 8.0f), juce::FlexItem (24.0f, 24.0f),
                                            juce::FlexItem().withFlex (1.0f).withMargin (8.0f) },
                                          area, Align::stretch);
        layout.well = column.items[2].currentBounds.toNearestInt();
    }
    layout.scope = layout.well.reduced (1);
    layout.scope.setSize (juce::jmax (0, layout.scope.getWidth()), juce::jmax (0, layout.scope.getHeight()));
    return layout;
}

int voiceScopeSegmentAt (juce::Rectangle<int> selector, int x)
{
    // The floor of 1 avoids dividing by zero for an empty selector. With x 8 and width 160, a
    // click at 60 gives 52 / 53.3, segment 0, and one at 62 gives segment 1.
    const float segment = juce::jmax (1.0f, (float) selector.getWidth() / 3.0f);
    return juce::jlimit (0, 2, (int) ((float) (x - selector.getX()) / segment));
}
} // namespace quarlow::ui::widgets
