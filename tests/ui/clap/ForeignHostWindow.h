#pragma once

// A host that draws its windows through an X connection of its own, as a real one does, and
// keeps the X error handler it had when the plug-in loaded: the one every X error of the process
// reaches unless someone traps it.
namespace quarlow::clap_test
{
// The host's window on its own connection, mapped on the root window until destroyed.
class ForeignHostWindow
{
public:
    ForeignHostWindow();
    ~ForeignHostWindow();

    // 0 when there is no display.
    unsigned long handle() const noexcept { return window; }
    // The host closes its window and waits until the server has done it.
    void destroy();
    // A request of the host's own that fails (the closed window closed again), answered before
    // this returns.
    void sendFailingRequest();

    ForeignHostWindow (const ForeignHostWindow&) = delete;
    ForeignHostWindow& operator= (const ForeignHostWindow&) = delete;

private:
    void* display = nullptr;
    unsigned long window = 0, closedWindow = 0;
};

// Installs a handler standing in for the host's (Xlib's own would end the process) and counts
// the errors it is given, until it is gone and the previous handler is back.
class HostXErrorHandler
{
public:
    HostXErrorHandler();
    ~HostXErrorHandler();

    // What reached the host's handler so far, after every request the framework has sent.
    int errorsSeen() const;
    // The text of the last error seen, for a failure message.
    const char* lastError() const;
    // Whether this handler is the one the process's X errors go to now.
    bool isTheProcessHandler() const;

    HostXErrorHandler (const HostXErrorHandler&) = delete;
    HostXErrorHandler& operator= (const HostXErrorHandler&) = delete;

private:
    void* previous = nullptr;
};
} // namespace quarlow::clap_test
