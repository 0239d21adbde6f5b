#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The host's windows, drawn through an X connection of the host's own with plain Xlib, as a host
// that is no framework program draws them: top-level windows that the window manager places and
// gives the focus, each holding one plug-in editor.
namespace quarlow::vst3_host
{
class EventLoop;

// The host's connection to the display. Its events are read on every turn of the host's loop.
class HostDisplay
{
public:
    explicit HostDisplay (EventLoop& loop);
    ~HostDisplay();

    bool isOpen() const noexcept { return display != nullptr; }
    void* handle() const noexcept { return display; }

    // Where the system's keyboard focus is now (a window, or "none" / "pointer root").
    unsigned long focusWindow() const;
    // Whether the window is the given one or lies inside it.
    bool isInside (unsigned long window, unsigned long possibleAncestor) const;
    // A round trip: every request the host sent has been carried out.
    void sync() const;

    HostDisplay (const HostDisplay&) = delete;
    HostDisplay& operator= (const HostDisplay&) = delete;

private:
    friend class HostWindow;
    void readEvents();

    EventLoop& loop;
    void* display = nullptr;
    std::vector<class HostWindow*> windows;
};

// What a window shows, one 0xRRGGBB value a pixel.
struct Picture
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    // More than one colour anywhere: something has painted.
    bool showsDetail() const;
    // The share of pixels (0 to 1) that differ from another picture of the same size.
    double differenceFrom (const Picture& other) const;
};

class HostWindow
{
public:
    // keepsFocus: a toolkit's window that takes the keyboard focus back whenever a child of it
    // takes it, as Ardour's does (keys then reach the plug-in through the plug-in API only).
    HostWindow (HostDisplay& display, int width, int height, bool keepsFocus = false);
    ~HostWindow();

    unsigned long handle() const noexcept { return window; }
    bool isMapped() const noexcept { return mapped; }

    // Asks for the window to be shown or hidden; the host's loop hears when it is.
    void show();
    void hide();
    void resize (int width, int height);
    // Gives the window the keyboard focus, as a click on its frame would.
    void takeFocus();

    // How many times the keyboard focus has gone into a window inside this one (the plug-in's
    // taking it for a field), as the host's loop has heard so far.
    int focusTakenByChild() const noexcept { return focusIntoChild; }

    // The plug-in's window inside this one (0 while there is none).
    unsigned long pluginWindow() const;
    // What the plug-in's window shows now, within the given area of it (all of it when empty).
    Picture pluginPicture (int x = 0, int y = 0, int width = 0, int height = 0) const;

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

private:
    friend class HostDisplay;
    void handleEvent (const void* event);

    HostDisplay& host;
    unsigned long window = 0;
    bool keepsFocus = false;
    bool mapped = false;
    int focusIntoChild = 0;
};
} // namespace quarlow::vst3_host
