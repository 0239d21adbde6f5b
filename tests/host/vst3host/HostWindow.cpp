/*
 * Runs the host's X connection and the windows on it. The event loop watches the connection and
 * calls readEvents(), which hands each event to the registered window whose id it carries;
 * handleEvent() then updates the mapped state and the focus count. Windows add themselves to the
 * display's list when made and leave it when destroyed, so the display must outlive them. Pictures
 * are read back from the plug-in's child window and compared pixel by pixel.
 */
#include "HostWindow.h"

#include "RunLoop.h"
#include "embedding/HostXWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace quarlow::vst3_host
{
namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }
} // namespace

HostDisplay::HostDisplay (EventLoop& l) : loop (l)
{
    display = XOpenDisplay (nullptr);
    if (display != nullptr)
        loop.watchHost (ConnectionNumber (asDisplay (display)), [this] { readEvents(); }, this);
}

HostDisplay::~HostDisplay()
{
    // The watch ends before the connection closes, so the loop is not left with a closed
    // descriptor and a callback into a destroyed object.
    loop.stopWatchingHost (this);
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void HostDisplay::readEvents()
{
    auto* d = asDisplay (display);
    // Xlib can take several events off the socket at once, after which the descriptor no longer
    // signals; the queue is therefore emptied on each call.
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        for (auto* window : windows)
            if (window->handle() == event.xany.window)
                window->handleEvent (&event);
    }
}

unsigned long HostDisplay::focusWindow() const
{
    Window focused = None;
    int revert = 0;
    XGetInputFocus (asDisplay (display), &focused, &revert);
    return focused;
}

bool HostDisplay::isInside (unsigned long window, unsigned long possibleAncestor) const
{
    return host_windows::liesInside (display, window, possibleAncestor);
}

void HostDisplay::sync() const
{
    XSync (asDisplay (display), False);
}

bool Picture::showsDetail() const
{
    // An empty picture gives false without front() being called, as does one of a single colour.
    return std::any_of (pixels.begin(), pixels.end(), [this] (std::uint32_t p) { return p != pixels.front(); });
}

double Picture::differenceFrom (const Picture& other) const
{
    // Pictures of unequal size, or empty ones, count as wholly different. Otherwise the result is
    // the share of differing pixels: 50 of 5000 gives 0.01.
    if (other.width != width || other.height != height || pixels.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        differing += pixels[i] != other.pixels[i] ? 1 : 0;
    return static_cast<double> (differing) / static_cast<double> (pixels.size());
}

HostWindow::HostWindow (HostDisplay& h, int width, int height, bool keepsTheFocus) : host (h), keepsFocus (keepsTheFocus)
{
    window = host_windows::createMainWindow (host.display, width, height, "Quarlow test host");
    host.windows.push_back (this);
}

HostWindow::~HostWindow()
{
    auto& windows = host.windows;
    // Leaving the list first keeps readEvents() from calling a window that is gone.
    windows.erase (std::remove (windows.begin(), windows.end(), this), windows.end());
    XDestroyWindow (asDisplay (host.display), window);
    XSync (asDisplay (host.display), False);
}

void HostWindow::show()
{
    XMapRaised (asDisplay (host.display), window);
    // This only sends the request; isMapped() turns true once the loop has read the MapNotify.
    XFlush (asDisplay (host.display));
}

void HostWindow::hide()
{
    XUnmapWindow (asDisplay (host.display), window);
    XFlush (asDisplay (host.display));
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (asDisplay (host.display), window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
    XFlush (asDisplay (host.display));
}

void HostWindow::takeFocus()
{
    XSetInputFocus (asDisplay (host.display), window, RevertToParent, CurrentTime);
    XSync (asDisplay (host.display), False);
}

void HostWindow::handleEvent (const void* anEvent)
{
    const auto& event = *static_cast<const XEvent*> (anEvent);
    if (event.type == MapNotify)
        mapped = true;
    else if (event.type == UnmapNotify)
        mapped = false;
    else if (host_windows::focusWentInside (&event))
    {
        // Counted whether or not the focus is then taken back. The request below goes out at the
        // latest when XPending in readEvents() finds its queue empty and flushes.
        ++focusIntoChild;
        // A toolkit's top-level window that keeps the keyboard focus for itself.
        if (keepsFocus)
            XSetInputFocus (asDisplay (host.display), window, RevertToParent, CurrentTime);
    }
}

unsigned long HostWindow::pluginWindow() const
{
    auto* d = asDisplay (host.display);
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, window, &root, &parent, &children, &count) == 0)
        return 0;
    // XQueryTree lists children from the bottom of the stack up, so this is the lowest one, or 0
    // if there are none.
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return first;
}

Picture HostWindow::pluginPicture (int x, int y, int width, int height) const
{
    Picture picture;
    auto* d = asDisplay (host.display);
    const auto child = pluginWindow();
    XWindowAttributes attributes {};
    // XGetImage raises BadMatch on a window that is not viewable, so such a child gives an empty
    // picture instead.
    if (child == 0 || XGetWindowAttributes (d, child, &attributes) == 0 || attributes.map_state != IsViewable)
        return picture;
    // Either size being zero or less selects the child's full width and height; x and y still
    // apply, and the clipping below trims the excess.
    if (width <= 0 || height <= 0)
    {
        width = attributes.width;
        height = attributes.height;
    }
    // Only what lies on the screen can be read back.
    int rootX = 0, rootY = 0;
    Window unused = None;
    XTranslateCoordinates (d, child, attributes.root, 0, 0, &rootX, &rootY, &unused);
    // Bounds are in the child's coordinates, where the screen's left edge lies at -rootX. A child
    // 200 wide at rootX -30, asked for from x 0, gives left 30 and right 200, so 170 columns are
    // read.
    const auto left = std::max ({ x, -rootX, 0 }), top = std::max ({ y, -rootY, 0 });
    const auto right = std::min ({ x + width, attributes.width, WidthOfScreen (attributes.screen) - rootX });
    const auto bottom = std::min ({ y + height, attributes.height, HeightOfScreen (attributes.screen) - rootY });
    if (right <= left || bottom <= top)
        return picture;
    auto* image = XGetImage (d, child, left, top, static_cast<unsigned int> (right - left), static_cast<unsigned int> (bottom - top),
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = right - left;
    picture.height = bottom - top;
    picture.pixels.reserve (static_cast<std::size_t> (picture.width * picture.height));
    for (int row = 0; row < picture.height; ++row)
    {
        if (image->bits_per_pixel == 32)
        {
            // The usual layout, read a row at a time.
            const auto* line = reinterpret_cast<const std::uint32_t*> (image->data + row * image->bytes_per_line);
            // Only the low 24 bits are kept, here and in the slower branch, so the unused top byte
            // cannot make equal colours differ.
            for (int column = 0; column < picture.width; ++column)
                picture.pixels.push_back (line[column] & 0xffffff);
        }
        else
            for (int column = 0; column < picture.width; ++column)
                picture.pixels.push_back (static_cast<std::uint32_t> (XGetPixel (image, column, row) & 0xffffff));
    }
    // This frees the pixel data along with the image, so the values are copied out before it.
    XDestroyImage (image);
    return picture;
}
} // namespace quarlow::vst3_host
