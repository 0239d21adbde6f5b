#pragma once

#include <string>
#include <utility>
#include <vector>

// Mouse and keys made by the display server's test extension on a connection of this program's
// own: the server sends them wherever it would send a person's (the window under the pointer, the
// one with the keyboard focus), whichever program owns that window.
namespace quarlow::clap_test
{
class ServerInput
{
public:
    ServerInput();
    ~ServerInput();

    // False without a display, or when the display has no test extension.
    bool isAvailable() const noexcept { return display != nullptr; }

    // Screen positions. Each call returns once the server has made the events.
    void moveTo (int x, int y);
    void click (int x, int y, int button = 1);
    void doubleClick (int x, int y);
    // Each character on its own key, upper case with Shift.
    void type (const std::string& text);
    // A key by its X name ("Return", "Escape", "BackSpace", "Left"...), with Ctrl held or not.
    void key (const char* keyName, bool withControl = false);

    // Whether the screen shows anything in that area yet (more than one colour): a window's first
    // painting has reached it.
    bool showsDetailIn (int x, int y, int width, int height) const;

    // The screen's pixels in that area, row by row (empty when it cannot be read).
    std::vector<unsigned long> pixels (int x, int y, int width, int height) const;

    // Where a window's top-left corner lies on the screen.
    std::pair<int, int> screenOrigin (unsigned long window) const;

    // The window that has the keyboard focus now (0 for none), and whether a window is the other
    // or lies inside it.
    unsigned long focus() const;
    bool isWithin (unsigned long window, unsigned long outer) const;

    ServerInput (const ServerInput&) = delete;
    ServerInput& operator= (const ServerInput&) = delete;

private:
    void keyByName (unsigned long keysym, bool withShift, bool withControl);
    void* display = nullptr;
};
} // namespace quarlow::clap_test
