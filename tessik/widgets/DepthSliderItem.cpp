/*
 * Lets a modulation depth be dragged inside a popup menu. A press off the readout begins an edit,
 * each move turns the pointer's x into a depth and reports it, and the release ends the edit and
 * triggers the menu item. layout supplies the geometry for both painting and hit testing, so the
 * thumb stays under the pointer along the track. The dragging flag pairs each begun edit with one
 * end, from mouseUp or else from the destructor.
 */
#include "DepthSliderItem.h"
#include "tessik/theme/ThemeContrast.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
// Passing false stops the menu from triggering this item on a click by itself; mouseUp does it
// instead. A depth that is NaN or infinite becomes 0, as clamping alone would not deal with NaN.
DepthSliderItem::DepthSliderItem (juce::Colour c, float d, std::function<void()> begin, std::function<void (float)> change,
                                  std::function<void()> end)
    : juce::PopupMenu::CustomComponent (false),
      colour (c.getAlpha() == 0 ? juce::Colours::white : c),
      depth (std::isfinite (d) ? juce::jlimit (-1.0f, 1.0f, d) : 0.0f),
      onBegin (std::move (begin)),
      onChange (std::move (change)),
      onEnd (std::move (end))
{
    setSize (200, 24);
}

DepthSliderItem::~DepthSliderItem()
{
    if (dragging && onEnd)
        onEnd();
}

void DepthSliderItem::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 200;
    idealHeight = 24;
}

// The sign is chosen after rounding, so -0.004 reads "+0%" and not "-0%".
juce::String DepthSliderItem::depthText (float d)
{
    const int n = juce::roundToInt (d * 100.0f);
    return (n < 0 ? juce::String (n) : "+" + juce::String (n)) + "%";
}

DepthSliderItem::Layout DepthSliderItem::layout (juce::Rectangle<int> bounds)
{
    constexpr int edge = 8, gap = 8;
    const auto font = tessik::type::font (tessik::type::style::value);
    const int labelWidth = juce::jmin (bounds.getWidth(), (int) std::ceil (font.getStringWidthFloat (depthText (-1.0f))) + 2);

    Layout l;
    // The margin shrinks before the label does when the item is narrow.
    const int labelRight = bounds.getRight() - juce::jmin (edge, bounds.getWidth() - labelWidth);
    l.label = { labelRight - labelWidth, bounds.getY(), labelWidth, bounds.getHeight() };
    const float left = (float) (bounds.getX() + edge);
    // The thumb's radius is left free as well as the gap. In 200 px with a 40 px label, the label
    // starts at 152 and the track runs from 8 to 139, with its centre at 73.5. The limit at left
    // keeps the width from going negative.
    const float right = juce::jmax (left, (float) (l.label.getX() - gap) - thumbDiameter / 2.0f);
    const float cy = (float) bounds.getY() + (float) bounds.getHeight() / 2.0f;
    l.track = { left, cy - 1.0f, right - left, 2.0f };
    l.halfWidth = l.track.getWidth() / 2.0f;
    l.centreX = l.track.getCentreX();
    return l;
}

DepthSliderItem::Colours DepthSliderItem::colours (juce::Colour source, juce::Colour background, juce::Colour text)
{
    using tessik::theme::contrastRatio;
    constexpr float floor = 3.0f;
    const auto bg = background.withAlpha (1.0f);
    const auto ink = contrastRatio (juce::Colours::black, bg) >= contrastRatio (juce::Colours::white, bg) ? juce::Colours::black
                                                                                                          : juce::Colours::white;
    // The least step towards the ink that reaches the floor; the ink itself always does.
    const auto towardsInk = [&] (juce::Colour from)
    {
        // Step 0 tries the colour unchanged, so one that already stands out is kept as it is.
        for (int step = 0; step <= 20; ++step)
        {
            const auto c = from.interpolatedWith (ink, (float) step / 20.0f);
            if (contrastRatio (c, bg) >= floor)
                return c;
        }
        return ink;
    };

    Colours c;
    // A translucent source is flattened onto the background first, so the contrast is measured on
    // the colour as it will be seen.
    c.fill = towardsInk (bg.overlaidWith (source));
    c.track = towardsInk (bg);
    c.label = contrastRatio (bg.overlaidWith (text), bg) >= 4.5f ? bg.overlaidWith (text) : ink;
    return c;
}

juce::Rectangle<int> DepthSliderItem::getReadoutArea() const
{
    return getLocalBounds().withLeft (layout (getLocalBounds()).label.getX());
}

void DepthSliderItem::updateFromX (float x)
{
    const auto l = layout (getLocalBounds());
    // With the centre at 73.5 and a half width of 65.5, x = 106.25 gives 0.5. Positions past
    // either end are clamped, and the divisor of at least 1 avoids dividing by zero on a track
    // with no length.
    depth = juce::jlimit (-1.0f, 1.0f, (x - l.centreX) / juce::jmax (l.halfWidth, 1.0f));
    if (onChange)
        onChange (depth);
    repaint();
}

void DepthSliderItem::mouseDown (const juce::MouseEvent& e)
{
    // Over the text the pointer would mean +100%: a press there moves nothing.
    if (getReadoutArea().contains (e.getPosition()))
        return;
    // The edit must begin before updateFromX reports the first depth.
    dragging = true;
    if (onBegin)
        onBegin();
    updateFromX (e.position.x);
}

void DepthSliderItem::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        updateFromX (e.position.x);
}

void DepthSliderItem::mouseUp (const juce::MouseEvent&)
{
    if (dragging && onEnd)
        onEnd();
    // Cleared before the menu is triggered, since closing it can delete this item and the
    // destructor would end the edit a second time. A release after a press on the readout also
    // closes the menu, with no edit to end.
    dragging = false;
    triggerMenuItem();
}

void DepthSliderItem::paint (juce::Graphics& g)
{
    // The menu's own colours, whichever look paints it: the slider stands out from its background.
    const auto l = layout (getLocalBounds());
    const auto c = colours (colour, findColour (juce::PopupMenu::backgroundColourId), findColour (juce::PopupMenu::textColourId));
    const float cy = l.track.getCentreY();

    g.setColour (c.track);
    g.fillRoundedRectangle (l.track, 1.0f);
    g.fillRect (juce::Rectangle<float> (1.0f, 8.0f).withCentre ({ l.centreX, cy }));

    // The bar runs from the centre to the thumb on either side, hence the smaller x as its left
    // and the absolute width.
    const float p = l.centreX + l.halfWidth * depth;
    g.setColour (c.fill);
    g.fillRoundedRectangle ({ juce::jmin (l.centreX, p), cy - 2.0f, std::abs (p - l.centreX), 4.0f }, 2.0f);
    g.fillEllipse (juce::Rectangle<float> (thumbDiameter, thumbDiameter).withCentre ({ p, cy }));

    g.setColour (c.label);
    g.setFont (tessik::type::font (tessik::type::style::value));
    g.drawText (depthText (depth), l.label, juce::Justification::centredRight, true);
}
} // namespace tessik::widgets
