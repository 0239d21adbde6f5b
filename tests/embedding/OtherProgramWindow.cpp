#include "OtherProgramWindow.h"

#include <X11/Xlib.h>

namespace quarlow::host_windows
{
namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }
} // namespace

OtherProgramWindow::OtherProgramWindow (int x, int y, int width, int height)
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    display = d;
    const auto screen = DefaultScreen (d);
    // Placed where it is asked to be, beside the host's windows, whatever the window manager would do.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel (d, screen);
    window = XCreateWindow (d, RootWindow (d, screen), x, y, static_cast<unsigned int> (width), static_cast<unsigned int> (height), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised (d, window);
    // Mapped at once (no window manager in between): the focus can go there now.
    XSync (d, False);
    XSetInputFocus (d, window, RevertToParent, CurrentTime);
    XSync (d, False);
}

OtherProgramWindow::~OtherProgramWindow()
{
    destroy();
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void OtherProgramWindow::destroy()
{
    if (display == nullptr || window == 0)
        return;
    XDestroyWindow (asDisplay (display), window);
    XSync (asDisplay (display), False);
    window = 0;
}
} // namespace quarlow::host_windows
