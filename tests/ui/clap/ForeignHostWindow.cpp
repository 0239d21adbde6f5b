// The framework's window-system internals, which its public headers leave out without this; the
// file compiles outside the precompiled header and the batches for that reason.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ForeignHostWindow.h"

#include <atomic>
#include <cstdio>

namespace quarlow::clap_test
{
namespace
{
// File-wide because an X error handler is a plain function without a context argument. Objects of
// HostXErrorHandler therefore share the count and the text.
std::atomic<int> errorCount { 0 };
char lastErrorText[128] = {};

// Returning lets the process go on; Xlib ignores the value. The handler sends no X request, which
// Xlib forbids here.
int countError (::Display*, XErrorEvent* event)
{
    ++errorCount;
    std::snprintf (lastErrorText, sizeof (lastErrorText), "X error %d for request %d on resource 0x%lx",
                   (int) event->error_code, (int) event->request_code, (unsigned long) event->resourceid);
    return 0;
}

juce::X11Symbols& x() { return *juce::X11Symbols::getInstance(); }
} // namespace

ForeignHostWindow::ForeignHostWindow()
{
    // The framework's window system loads the X library's functions.
    if (! juce::XWindowSystem::getInstance()->isX11Available())
        return;
    auto* d = x().xOpenDisplay (nullptr);
    if (d == nullptr)
        return;
    display = d;
    const auto root = x().xDefaultRootWindow (d);
    XSetWindowAttributes attributes {};
    window = x().xCreateWindow (d, root, 0, 0, 1400, 950, 0, CopyFromParent, InputOutput, nullptr, 0, &attributes);
    x().xMapWindow (d, window);
    // Waits for the server, so the window exists there before another connection is given its
    // handle.
    x().xSync (d, False);
}

ForeignHostWindow::~ForeignHostWindow()
{
    destroy();
    if (display != nullptr)
        x().xCloseDisplay (static_cast<::Display*> (display));
}

void ForeignHostWindow::destroy()
{
    if (display == nullptr || window == 0)
        return;
    x().xDestroyWindow (static_cast<::Display*> (display), window);
    x().xSync (static_cast<::Display*> (display), False);
    // Kept for sendFailingRequest(), which needs an id that the server no longer knows.
    closedWindow = window;
    window = 0;
}

void ForeignHostWindow::sendFailingRequest()
{
    if (display == nullptr || closedWindow == 0)
        return;
    // The server answers with a BadWindow error, which Xlib hands to the process's handler while
    // XSync waits.
    x().xDestroyWindow (static_cast<::Display*> (display), closedWindow);
    x().xSync (static_cast<::Display*> (display), False);
}

HostXErrorHandler::HostXErrorHandler()
{
    // Cleared before the handler goes in, so errors from an earlier object aren't counted.
    errorCount = 0;
    lastErrorText[0] = 0;
    previous = reinterpret_cast<void*> (x().xSetErrorHandler (countError));
}

HostXErrorHandler::~HostXErrorHandler()
{
    x().xSetErrorHandler (reinterpret_cast<XErrorHandler> (previous));
}

int HostXErrorHandler::errorsSeen() const
{
    // Errors arrive when the connection is next read: a round trip brings every one still due.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
        {
            // Held because the framework's connection may be in use on another thread.
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            x().xSync (display, False);
        }
    return errorCount.load();
}

const char* HostXErrorHandler::lastError() const { return lastErrorText; }

bool HostXErrorHandler::isTheProcessHandler() const
{
    // Xlib has no call that just reads the handler. Setting one returns the one before it, so
    // countError is put in for a moment and a different handler is put straight back.
    const auto current = x().xSetErrorHandler (countError);
    if (current != countError)
        x().xSetErrorHandler (current);
    return current == countError;
}
} // namespace quarlow::clap_test
