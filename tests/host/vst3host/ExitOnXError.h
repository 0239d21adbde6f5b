#pragma once

// The process-wide X error handler of a host built on a toolkit (GTK's, for one): any X error
// that reaches it, whichever connection it came on, ends the process at once with a message that
// names the error and the request. Installed before the plug-in's module loads, as a host's is.
namespace quarlow::vst3_host
{
void endProcessOnXError();
} // namespace quarlow::vst3_host
