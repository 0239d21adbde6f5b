#pragma once

namespace quarlow::host_windows
{
// A window of another program than the host (a message box, say): its own connection to the
// display, a small window of its own that takes the keyboard focus from the host, until it is
// destroyed (while the plug-in's editor may still remember it). Left alone by the window manager,
// so it covers none of the host's windows.
class OtherProgramWindow
{
public:
    // At the screen position given, of the size given; it takes the keyboard focus once shown.
    OtherProgramWindow (int x, int y, int width, int height);
    ~OtherProgramWindow();

    bool isOpen() const noexcept { return window != 0; }
    unsigned long handle() const noexcept { return window; }
    // The program closes its window; returns once the server has done it.
    void destroy();

    OtherProgramWindow (const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator= (const OtherProgramWindow&) = delete;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace quarlow::host_windows
