#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui::widgets
{
// What an effect card puts above its knobs.
enum class DropdownBand
{
    none,     // knobs straight under the header band, no gap
    single,   // one field box across the band
    reserved, // the band's height is kept empty
    modeRow   // three mode boxes in a centred row
};

struct EffectCardLayoutSpec
{
    DropdownBand band = DropdownBand::none;
    int knobBoxWidth = 0; // the knob box's width at full card width
};

struct EffectCardRects
{
    std::vector<juce::Rectangle<int>> boxes; // one per field box (none placed: empty list)
    std::vector<juce::Rectangle<int>> knobs; // one per knob, left to right
};

// The card's field boxes and knobs in its local bounds: a 16 px margin, a 40 px header band,
// the dropdown band (72) and gap (12) when the card has mode boxes, then a 104 px knob strip whose
// centred box gives each knob 44 px and 8 px gaps until the width runs out.
EffectCardRects layoutEffectCard (juce::Rectangle<int> bounds, const EffectCardLayoutSpec& spec, int boxCount, int knobCount);
} // namespace quarlow::ui::widgets
