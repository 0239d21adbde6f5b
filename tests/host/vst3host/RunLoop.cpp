/*
 * Runs plug-in handlers, timers and the host's own work from a single poll-based loop. Each entry
 * carries an owner, the run-loop object or host part that registered it, so that everything of one
 * owner can be removed together. A turn waits for descriptors or the nearest timer, then calls
 * descriptor handlers, due timers and host work in that order. Handlers may change the
 * registrations while they run, so the loop walks over copies and checks the plug-in entries
 * against the live lists before calling them.
 */
#include "RunLoop.h"

#include <poll.h>

#include <algorithm>

namespace quarlow::vst3_host
{
using namespace Steinberg;
using Clock = std::chrono::steady_clock;

void EventLoop::addFd (Linux::IEventHandler* handler, int fd, Owner owner)
{
    fds.push_back ({ handler, fd, owner });
}

bool EventLoop::removeFdHandler (Linux::IEventHandler* handler, Owner owner)
{
    const auto before = fds.size();
    // Removes every descriptor of the handler under this owner; the same handler registered
    // through another run-loop object stays.
    fds.erase (std::remove_if (fds.begin(), fds.end(), [&] (const FdEntry& e) { return e.handler == handler && e.owner == owner; }),
               fds.end());
    return fds.size() != before;
}

void EventLoop::addTimer (Linux::ITimerHandler* handler, std::chrono::milliseconds period, Owner owner)
{
    // The 1 ms floor keeps a zero period from making the timer due again at once on every turn.
    timers.push_back ({ handler, std::max (period, std::chrono::milliseconds (1)), Clock::now() + period, owner });
}

bool EventLoop::removeTimer (Linux::ITimerHandler* handler, Owner owner)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(),
                                  [&] (const TimerEntry& e) { return e.handler == handler && e.owner == owner; }),
                  timers.end());
    return timers.size() != before;
}

void EventLoop::removeAllOf (Owner owner)
{
    fds.erase (std::remove_if (fds.begin(), fds.end(), [owner] (const FdEntry& e) { return e.owner == owner; }), fds.end());
    timers.erase (std::remove_if (timers.begin(), timers.end(), [owner] (const TimerEntry& e) { return e.owner == owner; }),
                  timers.end());
}

void EventLoop::watchHost (int fd, std::function<void()> work, Owner owner)
{
    hostWork.push_back ({ fd, std::move (work), owner });
}

void EventLoop::stopWatchingHost (Owner owner)
{
    hostWork.erase (std::remove_if (hostWork.begin(), hostWork.end(), [owner] (const HostEntry& e) { return e.owner == owner; }),
                    hostWork.end());
}

bool EventLoop::isRegistered (const FdEntry& entry) const
{
    return std::any_of (fds.begin(), fds.end(),
                        [&] (const FdEntry& e) { return e.handler == entry.handler && e.fd == entry.fd && e.owner == entry.owner; });
}

bool EventLoop::runDueTimers()
{
    bool ran = false;
    // A handler may register or unregister timers: each due one is looked up again before it runs.
    const auto now = Clock::now();
    std::vector<TimerEntry> due;
    for (auto& timer : timers)
        if (timer.due <= now)
        {
            // Counts from now, not from the missed time, so a late timer fires once instead of
            // catching up: a 10 ms timer that is 35 ms late runs once and is next due in 10 ms.
            timer.due = now + timer.period;
            due.push_back (timer);
        }
    // An earlier handler may have removed this timer, and its handler object may be gone with it.
    for (const auto& timer : due)
        if (std::any_of (timers.begin(), timers.end(),
                         [&] (const TimerEntry& e) { return e.handler == timer.handler && e.owner == timer.owner; }))
        {
            timer.handler->onTimer();
            ran = true;
        }
    return ran;
}

bool EventLoop::turn (int maxWaitMs)
{
    auto waitMs = maxWaitMs;
    const auto now = Clock::now();
    // Shortens the wait to the nearest timer: with maxWaitMs 50 and timers due in 20 and 70 ms it
    // waits 20. An overdue timer gives 0, since a negative timeout would make poll wait without
    // limit.
    for (const auto& timer : timers)
        waitMs = std::min (waitMs, static_cast<int> (std::max<long long> (
                                       0, std::chrono::duration_cast<std::chrono::milliseconds> (timer.due - now).count())));

    std::vector<pollfd> polled;
    // Plug-in descriptors come first, so index i in polled matches index i in fds; the host's
    // follow and only serve to end the wait.
    for (const auto& entry : fds)
        polled.push_back ({ entry.fd, POLLIN, 0 });
    for (const auto& entry : hostWork)
        polled.push_back ({ entry.fd, POLLIN, 0 });
    bool handled = ::poll (polled.data(), static_cast<nfds_t> (polled.size()), waitMs) > 0;

    // The registrations as they were when the descriptors were polled: a handler may change them.
    const auto polledFds = fds;
    for (std::size_t i = 0; i < polledFds.size(); ++i)
        if (polled[i].revents != 0 && isRegistered (polledFds[i]))
            polledFds[i].handler->onFDIsSet (polledFds[i].fd);

    handled = runDueTimers() || handled;
    // Runs whether or not its descriptor was ready, and does not count towards the result by
    // itself.
    const auto work = hostWork;
    for (const auto& entry : work)
        entry.work();
    return handled;
}

bool EventLoop::runUntil (const std::function<bool()>& done, int deadlineMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds (deadlineMs);
    while (! done())
    {
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with a deadline of 0. The short turns below have it tested again about every 5 ms, plus
        // the time the handlers take.
        if (Clock::now() > end)
            return false;
        turn (5);
    }
    return true;
}

void EventLoop::catchUp()
{
    // Bounded: a plug-in that is always busy (a running animation) still lets the test go on.
    for (int round = 0; round < 200 && turn (0); ++round)
    {
    }
}

HostRunLoop::~HostRunLoop()
{
    // The loop keeps this object's address as owner, so its entries have to go before it does. The
    // loop must outlive it.
    close();
}

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0 || ! open)
        return kInvalidArgument;
    loop.addFd (handler, fd, this);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    // Once closed, the entries are already gone and the answer is kResultFalse.
    return open && loop.removeFdHandler (handler, this) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0 || ! open)
        return kInvalidArgument;
    loop.addTimer (handler, std::chrono::milliseconds (milliseconds), this);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    return open && loop.removeTimer (handler, this) ? kResultTrue : kResultFalse;
}

void HostRunLoop::close()
{
    if (! open)
        return;
    // Closed before the entries are removed, so nothing new can be registered under this owner.
    open = false;
    loop.removeAllOf (this);
}
} // namespace quarlow::vst3_host
