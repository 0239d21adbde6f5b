#include "DepthSliderItem.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
// The depth text has its own room right of the track. Over the track's end, a press on the text
// would set nearly +100%; beside it, a press there sets nothing.
constexpr float readoutRoom = 44.0f;

float halfTrack (float width) { return juce::jmax (width - 16.0f - readoutRoom, 0.0f) / 2.0f; }
} // namespace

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

juce::String DepthSliderItem::depthText (float d)
{
    const int n = juce::roundToInt (d * 100.0f);
    return (n < 0 ? juce::String (n) : "+" + juce::String (n)) + "%";
}

juce::Rectangle<int> DepthSliderItem::getReadoutArea() const
{
    const float trackRight = 8.0f + 2.0f * halfTrack ((float) getWidth());
    return getLocalBounds().withLeft (juce::roundToInt (trackRight + 4.0f));
}

void DepthSliderItem::updateFromX (float x)
{
    const float half = halfTrack ((float) getWidth());
    const float cx = 8.0f + half;
    depth = juce::jlimit (-1.0f, 1.0f, (x - cx) / juce::jmax (half, 1.0f));
    if (onChange)
        onChange (depth);
    repaint();
}

void DepthSliderItem::mouseDown (const juce::MouseEvent& e)
{
    if (getReadoutArea().contains (e.getPosition()))
        return;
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
    dragging = false;
    triggerMenuItem();
}

void DepthSliderItem::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const float half = halfTrack (b.getWidth());
    const float cx = b.getX() + 8.0f + half;
    const float cy = b.getY() + 8.0f + juce::jmax (b.getHeight() - 16.0f, 0.0f) / 2.0f;

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRoundedRectangle ({ b.getX() + 8.0f, cy - 1.0f, 2.0f * half, 2.0f }, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRect (juce::Rectangle<float> (1.0f, 8.0f).withCentre ({ cx, cy }));

    const float p = cx + half * depth;
    const auto barColour = colour.withAlpha (dragging ? 1.0f : 0.85f);
    g.setColour (barColour);
    g.fillRoundedRectangle ({ juce::jmin (cx, p), cy - 2.0f, std::abs (p - cx), 4.0f }, 2.0f);
    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ p, cy }));

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (tessik::type::font (tessik::type::style::value));
    g.drawText (depthText (depth), getReadoutArea(), juce::Justification::centredRight, true);
}
} // namespace tessik::widgets
