#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace quarlow::standalone
{
// Where the standalone window goes, and at which scale of the editor's design.
struct WindowPlacement
{
    juce::Rectangle<int> bounds; // the whole window, frame and title bar included, on the desktop
    float scale = 1.0f;          // the editor's scale inside it
};

// The window for an editor shown at wantedScale, with `around` what the window adds on each side
// of the editor (title bar, borders, the window manager's frame, a notice above the editor).
// userAreas are the displays' usable areas (their panels left out), the main display's first.
//
// The window lies wholly inside one usable area. Where the wanted scale would not fit there,
// the editor takes the largest scale of its design that does: the window keeps the design's
// shape and stays within the scale limits. Only a display too small for the smallest scale
// leaves the window larger than the area, with its top-left corner (the title bar and the
// editor's header) in the area's.
//
// placedAt is where the window's top-left corner was put (by the person or a stored position),
// if anywhere. The window stays there when it fits, else moves the least that makes it fit; so
// a window pushed aside by a larger scale goes back to where it was put when the scale shrinks.
// A place on no display at all (one stored on a monitor no longer there) is forgotten: the
// window is centred on the main display. With no display known nothing is fitted.
WindowPlacement placeWindow (float wantedScale, juce::BorderSize<int> around, std::optional<juce::Point<int>> placedAt,
                             const juce::Array<juce::Rectangle<int>>& userAreas);

// The same for a window whose position is that of the area inside the window manager's frame, as
// the window reports, keeps and stores it: placedAt and the bounds returned are that inner area's,
// `around` is what the window adds inside the frame, and the frame with it must fit the display.
// Placing the window again where it was placed leaves it there.
WindowPlacement placeWindowInsideFrame (float wantedScale, juce::BorderSize<int> around, juce::BorderSize<int> frame,
                                        std::optional<juce::Point<int>> placedAt,
                                        const juce::Array<juce::Rectangle<int>>& userAreas);
} // namespace quarlow::standalone
