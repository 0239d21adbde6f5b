#pragma once

// Requests on windows that another program owns (a host's) fail when the window has gone in the
// meantime, and Xlib hands every error of the process to one handler: a host's own (GTK's) ends
// the program. While a trap lives, errors on the framework's connection are caught and counted
// instead; any other error still goes to the handler there was. Message thread; traps do not nest
// across threads.
namespace quarlow::ui::hosting
{
class XErrorTrap
{
public:
    XErrorTrap();
    // Brings the connection up to date first, so the errors of every request made under the trap
    // have arrived while it still catches them.
    ~XErrorTrap();

    // Whether any request made so far under the trap failed (waits for the server's answers).
    bool caughtError();

    XErrorTrap (const XErrorTrap&) = delete;
    XErrorTrap& operator= (const XErrorTrap&) = delete;

private:
    void* display = nullptr;
    void* previousHandler = nullptr;
    int caught = 0;
};
} // namespace quarlow::ui::hosting
