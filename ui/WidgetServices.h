#pragma once

namespace quarlow::ui
{
// Gives the widget library the editor's services: its control-surface painter, its fonts, and the
// processor's reading of typed values with units for controls without a float parameter. The
// editor calls it as it opens; a program that shows widgets without an editor (tests, benchmarks,
// screenshots) calls it before the first paint. Message thread.
void installWidgetServices();
} // namespace quarlow::ui
