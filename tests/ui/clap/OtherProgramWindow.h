#pragma once

// A small window of another program than the host (a message box, say), on a connection of its
// own: it can take the keyboard focus from the host, and close while the plug-in's editor still
// remembers it. Left to itself by the window manager, so it covers nothing of the host's window.
namespace quarlow::clap_test
{
class OtherProgramWindow
{
public:
    // At the screen's bottom right corner.
    OtherProgramWindow();
    ~OtherProgramWindow();

    // 0 when there is no display, or once closed.
    unsigned long handle() const noexcept { return window; }
    // Takes the keyboard focus, as a window the user clicked does.
    void takeFocus();
    // Closes, and returns once the server has closed it.
    void close();

    OtherProgramWindow (const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator= (const OtherProgramWindow&) = delete;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace quarlow::clap_test
