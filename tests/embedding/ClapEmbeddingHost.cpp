// A small CLAP host of its own process, as a real host is: it loads the built module with dlopen,
// makes a top-level X window with plain Xlib on its own connection, and embeds the plug-in's
// editor in it (create "x11", set_parent, show). It serves the plug-in's descriptors and timers
// and answers commands on its standard input, one a line:
//   sync   -> "synced" once every event the display server has sent so far, and whatever its
//             handling posted, has been handled
//   state  -> "state <hex bytes>": the plug-in's saved state
//   keys   -> "keys <names>": the keys its own window was given since the last "keys" (the host's
//             shortcuts would have acted on them), by their X names, blank-separated
//   quit   -> destroys the editor and the plug-in, and ends
// On start it prints "window <id> <width> <height>" once the editor shows. With --keep-focus its
// window takes the keyboard focus back whenever a child of it takes it, as some toolkits' do.
// Like a GTK host, it ends at once on any X error of the process that nobody traps.
#include "clap/TestHost.h"
#include "embedding/HostXWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using quarlow::clap_test::HostOptions;
using quarlow::clap_test::TestHost;
using Clock = std::chrono::steady_clock;

int fail (const std::string& why)
{
    std::cerr << "embedding host: " << why << std::endl;
    return 1;
}

int endOnXError (Display*, XErrorEvent* error)
{
    std::cerr << "embedding host: X error " << static_cast<int> (error->error_code) << " of request "
              << static_cast<int> (error->request_code) << std::endl;
    std::_Exit (3);
}

std::string savedStateHex (const clap_plugin_t* plugin)
{
    const auto* state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    std::vector<unsigned char> bytes;
    clap_ostream_t stream {};
    stream.ctx = &bytes;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, std::uint64_t size) -> std::int64_t {
        auto* out = static_cast<std::vector<unsigned char>*> (s->ctx);
        const auto* from = static_cast<const unsigned char*> (buffer);
        out->insert (out->end(), from, from + size);
        return static_cast<std::int64_t> (size);
    };
    if (state == nullptr || ! state->save (plugin, &stream))
        return "";
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve (bytes.size() * 2);
    for (const auto byte : bytes)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return fail ("usage: quarlow_clap_embedding_host <module.clap>");

    XSetErrorHandler (endOnXError);
    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return fail (std::string ("cannot load the module: ") + dlerror());
    const auto* entry = static_cast<const clap_plugin_entry_t*> (dlsym (library, "clap_entry"));
    if (entry == nullptr || ! entry->init (argv[1]))
        return fail ("the module has no usable entry");
    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) == 0)
        return fail ("the module offers no plug-in");

    HostOptions options;
    options.gui = true;
    options.timerSupport = true;
    options.posixFdSupport = true;
    TestHost host (options);
    bool callbackRequested = false;
    host.onRequestCallback = [&callbackRequested] { callbackRequested = true; };

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    const auto* plugin = factory->create_plugin (factory, host.host(), descriptor->id);
    if (plugin == nullptr || ! plugin->init (plugin))
        return fail ("the plug-in did not start");
    const auto* gui = static_cast<const clap_plugin_gui_t*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
    const auto* timers = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    const auto* fds = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    if (gui == nullptr || ! gui->create (plugin, CLAP_WINDOW_API_X11, false))
        return fail ("the plug-in made no editor");

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return fail ("no display");
    std::uint32_t width = 0, height = 0;
    gui->get_size (plugin, &width, &height);
    const Window window = quarlow::host_windows::createMainWindow (display, static_cast<int> (width), static_cast<int> (height),
                                                                   "Quarlow embedding host");
    XMapWindow (display, window);
    for (XEvent event;;)
    {
        XNextEvent (display, &event);
        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }

    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = window;
    if (! gui->set_parent (plugin, &parent) || ! gui->show (plugin))
        return fail ("the editor did not go into the window");
    std::cout << "window " << window << ' ' << width << ' ' << height << std::endl;

    const bool keepsFocus = argc > 2 && std::string (argv[2]) == "--keep-focus";
    std::vector<Clock::time_point> nextFiring;
    std::string keysGiven;
    // Everything the plug-in's descriptors and the host's own window have ready, without waiting
    // longer than waitMs; answers whether anything was.
    const auto serve = [&] (int waitMs) {
        std::vector<pollfd> polled { { ConnectionNumber (display), POLLIN, 0 } };
        for (const int fd : host.watchedFds)
            polled.push_back ({ fd, POLLIN, 0 });
        bool served = ::poll (polled.data(), static_cast<nfds_t> (polled.size()), waitMs) > 0 || XPending (display) > 0;
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            // A toolkit's top-level window that keeps the keyboard focus for itself: when a child
            // of it takes the focus, it takes it back (keys still reach the child under the pointer).
            if (keepsFocus && event.type == FocusOut && event.xfocus.window == window && event.xfocus.detail == NotifyInferior)
                XSetInputFocus (display, window, RevertToParent, CurrentTime);
            if (event.type == KeyPress)
            {
                const auto* name = XKeysymToString (XLookupKeysym (&event.xkey, 0));
                keysGiven += std::string (keysGiven.empty() ? "" : " ") + (name != nullptr ? name : "?");
            }
        }
        for (std::size_t i = 1; i < polled.size(); ++i)
            if (polled[i].revents != 0 && fds != nullptr)
                fds->on_fd (plugin, polled[i].fd, CLAP_POSIX_FD_READ);
        if (timers != nullptr)
        {
            nextFiring.resize (host.timers.size(), Clock::now());
            const auto now = Clock::now();
            for (std::size_t i = 0; i < host.timers.size() && i < nextFiring.size(); ++i)
                if (now >= nextFiring[i])
                {
                    nextFiring[i] = now + std::chrono::milliseconds (host.timers[i].periodMs);
                    timers->on_timer (plugin, host.timers[i].id);
                }
        }
        if (callbackRequested)
        {
            callbackRequested = false;
            served = true;
            plugin->on_main_thread (plugin);
        }
        return served;
    };

    std::string pendingInput;
    bool running = true;
    while (running)
    {
        serve (5);
        pollfd input { 0, POLLIN, 0 };
        if (::poll (&input, 1, 0) > 0)
        {
            char buffer[256];
            const auto got = ::read (0, buffer, sizeof (buffer));
            if (got <= 0)
                running = false;
            else
                pendingInput.append (buffer, static_cast<std::size_t> (got));
        }
        for (auto newline = pendingInput.find ('\n'); running && newline != std::string::npos; newline = pendingInput.find ('\n'))
        {
            const auto command = pendingInput.substr (0, newline);
            pendingInput.erase (0, newline + 1);
            if (command == "sync")
            {
                // What the display server has sent by now, and what handling it posted, is handled.
                XSync (display, False);
                for (int round = 0; round < 500 && serve (0); ++round)
                {
                }
                std::cout << "synced" << std::endl;
            }
            else if (command == "state")
                std::cout << "state " << savedStateHex (plugin) << std::endl;
            else if (command == "keys")
            {
                std::cout << "keys " << keysGiven << std::endl;
                keysGiven.clear();
            }
            else if (command == "quit")
                running = false;
        }
    }

    gui->destroy (plugin);
    plugin->destroy (plugin);
    XDestroyWindow (display, window);
    XCloseDisplay (display);
    entry->deinit();
    return 0;
}
