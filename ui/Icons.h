#pragma once

#include "tessik/svg_icon/IconSet.h"

namespace quarlow::ui::icons
{
// The program's icons, drawn recoloured in any colour.
enum class IconId : int
{
    search = 0,
    settings,
    save,
    x,
    chevronLeft,
    chevronRight,
    chevronDown,
    menu,
    play,
    pause,
    skipBack,
    skipForward,
    dice5,
    shuffle,
    refreshCcw,
    folderOpen,
    trash,
    copy,
    link2,
    pencilLine,
    info,
    triangleAlert,
    productIcon,
    count
};

// The set of all icons, made on first use (thread-safe) and kept until the program ends.
tessik::svg_icon::IconSet& iconSet();

// Draws the icon centred in the area reduced by the inset, in the colour. Ids outside the set
// draw nothing.
void draw (juce::Graphics& g, IconId id, juce::Rectangle<float> area, juce::Colour colour, float inset = 0.0f);

// A painter for buttons that take one: draws the icon with this inset in whatever area and colour
// it is given.
tessik::svg_icon::IconPainter painter (IconId id, int inset);

// A painter that draws the icon at this size, centred in whatever area it is given.
tessik::svg_icon::IconPainter centredPainter (IconId id, int size);
} // namespace quarlow::ui::icons
