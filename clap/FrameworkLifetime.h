#pragma once

// Keeps the framework (and its message manager) running from the module's first init to its
// last deinit, on the thread the host initialises the module from. Hosts may call init and deinit
// repeatedly; the calls are counted. Instances hold a counted initialiser of their own as well, so
// a host that deinitialises too early does not pull the framework from under a live plug-in.
namespace framework_lifetime
{
void acquire();
void release();
} // namespace framework_lifetime
