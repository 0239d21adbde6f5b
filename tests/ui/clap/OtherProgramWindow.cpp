/*
 * Opens a connection of its own and maps a 40 by 30 window there, which can then take the focus
 * and be closed. Each step ends in XSync, so its effect is on the server before the caller goes
 * on.
 */
#include "OtherProgramWindow.h"

#include <X11/Xlib.h>

namespace quarlow::clap_test
{
namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }
} // namespace

OtherProgramWindow::OtherProgramWindow()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    display = d;
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    const auto screen = DefaultScreen (d);
    // On a 1920 by 1080 screen this is at 1880, 1050.
    window = XCreateWindow (d, RootWindow (d, screen), DisplayWidth (d, screen) - 40, DisplayHeight (d, screen) - 30, 40, 30, 0,
                            CopyFromParent, InputOutput, nullptr, CWOverrideRedirect, &attributes);
    XSelectInput (d, window, KeyPressMask);
    XMapRaised (d, window);
    XSync (d, False);
}

OtherProgramWindow::~OtherProgramWindow()
{
    close();
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void OtherProgramWindow::takeFocus()
{
    if (window == 0)
        return;
    // Once this window closes, the focus reverts to its parent, the root window.
    XSetInputFocus (asDisplay (display), window, RevertToParent, CurrentTime);
    XSync (asDisplay (display), False);
}

void OtherProgramWindow::close()
{
    if (window == 0)
        return;
    XDestroyWindow (asDisplay (display), window);
    XSync (asDisplay (display), False);
    window = 0;
}
} // namespace quarlow::clap_test
