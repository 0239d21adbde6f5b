#pragma once

// Keeps the framework (and its message manager) running from the module's first init to its
// last deinit, on the thread the host initialises the module from. Hosts may call init and deinit
// repeatedly; the calls are counted. Instances hold a counted initialiser of their own as well, so
// a host that deinitialises too early does not pull the framework from under a live plug-in.
namespace framework_lifetime
{
void acquire();
void release();

// One counted use for as long as it lives. Every use goes through the one lock: the framework's
// own count of its initialisers is a plain number, and a host may create instances on several
// threads at once (the factory is thread-safe) while it destroys others on its main thread.
class Hold
{
public:
    Hold() { acquire(); }
    ~Hold() { release(); }

    Hold (const Hold&) = delete;
    Hold& operator= (const Hold&) = delete;
};
} // namespace framework_lifetime
