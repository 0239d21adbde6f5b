/*
 * Fits the standalone window onto a display and settles the editor's scale with it. placeWindow
 * clamps the wanted scale, picks a target area, shrinks the editor if the window is too big for
 * it, and only then works out the position, since centring and edge clamping need the final size.
 * placeWindowInsideFrame shifts its input to the frame's outer corner, runs the same steps and
 * shifts the result back.
 */
#include "WindowPlacement.h"

#include "ui/DisplayScale.h"

namespace quarlow::standalone
{
namespace
{
juce::Rectangle<int> windowAround (float scale, juce::BorderSize<int> around)
{
    const auto editor = ui::display::sizeForScale (scale);
    return around.addedTo (juce::Rectangle<int> (editor.x, editor.y));
}

// The area the window covers most of; none when it covers none.
std::optional<juce::Rectangle<int>> areaUnder (juce::Rectangle<int> window, const juce::Array<juce::Rectangle<int>>& areas)
{
    std::optional<juce::Rectangle<int>> found;
    long long most = 0;
    for (const auto& area : areas)
    {
        const auto shared = area.getIntersection (window);
        // Widened before multiplying, so that the area of a large overlap can't overflow int.
        const auto covered = static_cast<long long> (shared.getWidth()) * shared.getHeight();
        // Strictly greater: an area with no overlap is never chosen, and on a tie the earlier one
        // in the list stays.
        if (covered > most)
        {
            most = covered;
            found = area;
        }
    }
    return found;
}

bool fits (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    return window.getWidth() <= area.getWidth() && window.getHeight() <= area.getHeight();
}

// The start that keeps [start, start + length) inside [low, high), the top or left edge first.
int keepInside (int start, int length, int low, int high)
{
    // In 0..1920, a window 400 long starting at 1800 moves to 1520. One 2000 long gives -80, which
    // the outer jmax lifts to 0, so the far edge is the one that overhangs.
    return juce::jmax (low, juce::jmin (start, high - length));
}
} // namespace

WindowPlacement placeWindow (float wantedScale, juce::BorderSize<int> around, std::optional<juce::Point<int>> placedAt,
                             const juce::Array<juce::Rectangle<int>>& userAreas)
{
    float scale = ui::display::clampScale (wantedScale);
    auto window = windowAround (scale, around);
    if (userAreas.isEmpty())
        return { window.withPosition (placedAt.value_or (juce::Point<int>())), scale };

    std::optional<juce::Rectangle<int>> area;
    if (placedAt.has_value())
        area = areaUnder (window.withPosition (*placedAt), userAreas);
    // The stored place touches no area, so it is dropped here and the centring below takes over.
    if (! area.has_value())
        placedAt.reset();
    const auto target = area.value_or (userAreas.getFirst());

    if (! fits (window, target))
    {
        // jmin lets the fitting only shrink the editor, never enlarge it beyond the wanted scale.
        scale = juce::jmin (scale, ui::display::scaleFittingWithin (target.getWidth() - around.getLeftAndRight(),
                                                                    target.getHeight() - around.getTopAndBottom()));
        window = windowAround (scale, around);
    }

    const auto wantedTopLeft = placedAt.value_or (target.getCentre() - juce::Point<int> (window.getWidth() / 2, window.getHeight() / 2));
    return { window.withPosition (keepInside (wantedTopLeft.x, window.getWidth(), target.getX(), target.getRight()),
                                  keepInside (wantedTopLeft.y, window.getHeight(), target.getY(), target.getBottom())),
             scale };
}

WindowPlacement placeWindowInsideFrame (float wantedScale, juce::BorderSize<int> around, juce::BorderSize<int> frame,
                                        std::optional<juce::Point<int>> placedAt,
                                        const juce::Array<juce::Rectangle<int>>& userAreas)
{
    // With a frame 8 wide at the left and 30 high at the top, an inner corner at (100, 100)
    // becomes an outer one at (92, 70). subtractedFrom below undoes exactly this shift.
    if (placedAt.has_value())
        *placedAt -= juce::Point<int> (frame.getLeft(), frame.getTop());
    auto placed = placeWindow (wantedScale, frame.addedTo (around), placedAt, userAreas);
    placed.bounds = frame.subtractedFrom (placed.bounds);
    return placed;
}
} // namespace quarlow::standalone
