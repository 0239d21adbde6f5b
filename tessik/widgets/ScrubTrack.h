#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::widgets::scrub_track
{
// The track of a scrub field as painted: the points where its thumb stands at the minimum and
// at the maximum. Empty when the field paints no track.
struct Line
{
    juce::Point<float> minimum, maximum;
    bool isEmpty() const noexcept { return minimum == maximum; }
};

// The proportion (0..1) that the track shows at a point: the point's place along the track,
// clamped to its ends.
double proportionAt (const Line& track, juce::Point<float> point);

// Whether a press there lands on the track: along it between its ends (the thumb's reach beyond
// them included); across it, anywhere.
bool isOnTrack (const Line& track, juce::Point<float> point, float reach);
} // namespace tessik::widgets::scrub_track
