#pragma once

namespace quarlow::vst3_host
{
// A window of another program: its own connection to the display, a small window of its own
// that holds the keyboard focus, until it is destroyed.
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
} // namespace quarlow::vst3_host
