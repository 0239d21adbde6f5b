#include "ScrubTrack.h"

namespace tessik::widgets::scrub_track
{
namespace
{
// The point's place along the track in pixels from the minimum end, and the track's length.
std::pair<float, float> along (const Line& track, juce::Point<float> point)
{
    const auto direction = track.maximum - track.minimum;
    const float length = direction.getDistanceFromOrigin();
    if (length <= 0.0f)
        return { 0.0f, 0.0f };
    return { (point - track.minimum).getDotProduct (direction) / length, length };
}
} // namespace

double proportionAt (const Line& track, juce::Point<float> point)
{
    const auto [distance, length] = along (track, point);
    return length > 0.0f ? juce::jlimit (0.0, 1.0, (double) distance / (double) length) : 0.0;
}

bool isOnTrack (const Line& track, juce::Point<float> point, float reach)
{
    const auto [distance, length] = along (track, point);
    return length > 0.0f && distance >= -reach && distance <= length + reach;
}
} // namespace tessik::widgets::scrub_track
