#pragma once

#include "tessik/theme/Theme.h"

namespace tessik::widgets
{
// The bar's track and fill in a theme. The track is a faint groove of the border colour on the
// control surface, opaque, so it reads the same over any row state; the fill is the display
// accent, or the first of the primary accent and the text colour that stands 3 : 1 from the
// track where the display accent does not: in some looks it is as dark as the border itself.
struct BipolarBarColours
{
    juce::Colour track;
    juce::Colour fill;
};

BipolarBarColours bipolarBarColours (const tessik::theme::Theme& theme);
} // namespace tessik::widgets
