/*
 * Works out an effect card's rectangles by cutting bands off the top of the area inside the
 * margin: header, optional dropdown band with its gap, then knob strip. With bounds starting at y
 * = 0 the strip begins at 56 without a dropdown band and at 140 with one.
 */
#include "EffectCardLayout.h"
#include "ui/RectangleSlicing.h"

#include "ui/PackLeft.h"

namespace quarlow::ui::widgets
{
namespace
{
using quarlow::ui::layout::takeTop;
constexpr int margin = 16;
constexpr int headerBand = 40;
constexpr int dropdownBandHeight = 72;
constexpr int bandGap = 12;
constexpr int knobHeight = 104;
constexpr int knobWidth = 44;
constexpr int knobGap = 8;
constexpr int modeRowWidth = 304;
constexpr int modeBoxWidth = 104;
constexpr int modeBoxGap = 8;

juce::Rectangle<int> centredWidth (juce::Rectangle<int> area, int width)
{
    // An area narrower than the width is used whole. An odd spare pixel goes to the right: 65
    // spare gives 32 left and 33 right.
    const int w = juce::jmin (area.getWidth(), width);
    return { area.getX() + (area.getWidth() - w) / 2, area.getY(), w, area.getHeight() };
}
} // namespace

EffectCardRects layoutEffectCard (juce::Rectangle<int> bounds, const EffectCardLayoutSpec& spec, int boxCount, int knobCount)
{
    EffectCardRects rects;
    juce::Rectangle<int> area (bounds.getX() + margin, bounds.getY() + margin, juce::jmax (0, bounds.getWidth() - 2 * margin),
                               juce::jmax (0, bounds.getHeight() - 2 * margin));
    const auto content = area;
    takeTop (area, headerBand);

    if (spec.band != DropdownBand::none)
    {
        const auto band = takeTop (area, dropdownBandHeight);
        if (spec.band == DropdownBand::single && boxCount > 0)
            rects.boxes.push_back (band);
        else if (spec.band == DropdownBand::modeRow)
        {
            const auto row = centredWidth (band, modeRowWidth);
            // A negative count would wrap to a huge size_t, hence the floor at 0.
            if (row.getWidth() > 0 && row.getHeight() > 0)
                rects.boxes = packLeft (row, std::vector<int> ((size_t) juce::jmax (0, boxCount), modeBoxWidth), modeBoxGap);
        }
        takeTop (area, bandGap);
    }

    const auto strip = takeTop (area, knobHeight);
    auto box = centredWidth (content, spec.knobBoxWidth);
    // The box keeps its full height even in a shorter strip: with 84 px it moves up 10 and
    // overhangs equally at both ends.
    box = { box.getX(), strip.getY() + (strip.getHeight() - knobHeight) / 2, box.getWidth(), knobHeight };
    rects.knobs = packLeft (box, std::vector<int> ((size_t) juce::jmax (0, knobCount), knobWidth), knobGap);
    return rects;
}
} // namespace quarlow::ui::widgets
