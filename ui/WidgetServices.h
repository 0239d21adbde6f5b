#pragma once

namespace quarlow::ui
{
// Gives the widget library the editor's services: the editor's control-surface painter, and the
// parameters' own reading of typed values (units included). The editor calls it as it opens; a
// program that shows widgets without an editor (tests, benchmarks, screenshots) calls it before
// the first paint. Message thread.
void installWidgetServices();
} // namespace quarlow::ui
