#pragma once

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
class ControlRegistry;

// Routing mode: every wired knob of the registry edits the depth of the route from the source to
// its destination instead of its own value; dragging a knob the source does not reach yet first
// makes the route. A source of 0 or less leaves the mode. The depth gesture a drag opens is
// closed by the drag's end, by leaving the mode and by the registry's end.
void enterRoutingMode (QuarlowAudioProcessor& processor, int source, ControlRegistry& registry);
void exitRoutingMode (ControlRegistry& registry);
} // namespace quarlow::ui::matrix
