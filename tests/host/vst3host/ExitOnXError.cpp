/*
 * Installs an Xlib error handler that prints the failed request to stderr and ends the process
 * with status 70.
 */
#include "ExitOnXError.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace quarlow::vst3_host
{
namespace
{
int endProcess (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    std::fprintf (stderr, "\nThe host ends on an X error: %s (error %d) for request %d.%d on resource 0x%lx\n", text,
                  static_cast<int> (event->error_code), static_cast<int> (event->request_code), static_cast<int> (event->minor_code),
                  static_cast<unsigned long> (event->resourceid));
    // _exit runs no exit handlers and flushes no stdio buffers, so the message is pushed out
    // first.
    std::fflush (stderr);
    ::_exit (70);
}
} // namespace

void endProcessOnXError()
{
    XSetErrorHandler (endProcess);
}
} // namespace quarlow::vst3_host
