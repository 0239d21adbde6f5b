#pragma once

#include "HostObject.h"
#include "support/StateDeadline.h"

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace quarlow::vst3_host
{
// The host's main loop, on the thread that runs it (the test's): it waits on the file descriptors
// and timers that plug-ins registered through the host's run-loop objects, and on the host's own
// connection, and calls whatever is ready. The plug-in's editor lives only as long as it is turned.
class EventLoop
{
public:
    using Owner = const void*;

    // What a plug-in registered through the run-loop object owner.
    void addFd (Steinberg::Linux::IEventHandler* handler, int fd, Owner owner);
    bool removeFdHandler (Steinberg::Linux::IEventHandler* handler, Owner owner);
    void addTimer (Steinberg::Linux::ITimerHandler* handler, std::chrono::milliseconds period, Owner owner);
    bool removeTimer (Steinberg::Linux::ITimerHandler* handler, Owner owner);
    void removeAllOf (Owner owner);
    // Descriptors the plug-ins have registered, through any object.
    int pluginFdCount() const noexcept { return static_cast<int> (fds.size()); }

    // The host's own work: woken by its descriptor, run on every turn.
    void watchHost (int fd, std::function<void()> work, Owner owner);
    void stopWatchingHost (Owner owner);

    // One turn: waits up to maxWaitMs for something to be ready and handles all that is.
    // True when anything was.
    bool turn (int maxWaitMs);
    // Turns until done() holds; false when the deadline came first.
    bool runUntil (const std::function<bool()>& done, int deadlineMs = test::stateDeadlineMs);
    // Turns until nothing is ready at once: whatever the plug-ins' descriptors held has been read
    // and handled, and what that handling posted.
    void catchUp();

private:
    struct FdEntry
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
        Owner owner;
    };
    struct TimerEntry
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
        Owner owner;
    };
    struct HostEntry
    {
        int fd;
        std::function<void()> work;
        Owner owner;
    };
    bool isRegistered (const FdEntry& entry) const;
    bool runDueTimers();

    std::vector<FdEntry> fds;
    std::vector<TimerEntry> timers;
    std::vector<HostEntry> hostWork;
};

// The run-loop object a host's frame hands its plug-in views: the views' registrations go to the
// host's loop. A host may have one for every view or one for all of them.
class HostRunLoop final : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    explicit HostRunLoop (EventLoop& loop) : loop (loop) {}

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // The host is done with this object (the window it served has closed): what was registered
    // through it is served no more, and it takes nothing new.
    void close();
    bool isOpen() const noexcept { return open; }

private:
    ~HostRunLoop() override;

    EventLoop& loop;
    bool open = true;
};
} // namespace quarlow::vst3_host
