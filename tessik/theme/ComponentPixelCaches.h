#pragma once

#include "PixelCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::theme
{
// The pixel cache kept with a component for the surface it paints in area, for painters that
// serve many kinds of component (a look and feel, a shared surface painter). A component keeps a
// few, one per area, the least recently used giving way; they are made on first use and freed
// with the component.
PixelCache& pixelCacheFor (juce::Component& component, const juce::Rectangle<float>& area);
} // namespace tessik::theme
