#pragma once

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
class ControlRegistry;

// A route the musician makes on a control of the registry's editor, by a drop, by the control's
// "Modulate from" menu or by a source's destination menu: the route and what the editor adds to
// it (the registry's onRouteMadeByHand) are one undo step. False when the matrix had no room.
bool assignRouteByHand (QuarlowAudioProcessor& processor, ControlRegistry& registry, int source, int destination);
} // namespace quarlow::ui::matrix
