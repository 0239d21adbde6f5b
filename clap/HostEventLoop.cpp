#include "HostEventLoop.h"

#include <algorithm>
#include <iterator>
#include <poll.h>

HostEventLoop::HostEventLoop (const clap::helpers::HostAccess& hostAccess, std::function<void()> syncOnMainThread)
    : access (hostAccess), requestSync (std::move (syncOnMainThread))
{
}

HostEventLoop::~HostEventLoop()
{
    stop();
}

void HostEventLoop::start()
{
    if (watchingFds || hasTimer())
        return;
    if (access.hasCompletePosixFdSupport())
    {
        watchingFds = true;
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        syncFds();
        return;
    }
    if (access.hasCompleteTimerSupport())
    {
        clap_id id = CLAP_INVALID_ID;
        if (access.timerSupport->register_timer (access.host(), timerPeriodMs, &id))
            timerId = id;
    }
}

void HostEventLoop::stop()
{
    if (watchingFds)
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        watchingFds = false;
        for (const int fd : hostFds)
            access.posixFdSupport->unregister_fd (access.host(), fd);
        hostFds.clear();
    }
    if (hasTimer())
    {
        access.timerSupport->unregister_timer (access.host(), timerId);
        timerId = CLAP_INVALID_ID;
    }
}

void HostEventLoop::syncFds()
{
    if (! watchingFds)
        return;
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (wanted.begin(), wanted.end());

    std::vector<int> gone, added;
    std::set_difference (hostFds.begin(), hostFds.end(), wanted.begin(), wanted.end(), std::back_inserter (gone));
    std::set_difference (wanted.begin(), wanted.end(), hostFds.begin(), hostFds.end(), std::back_inserter (added));

    for (const int fd : gone)
        access.posixFdSupport->unregister_fd (access.host(), fd);
    std::vector<int> watched;
    std::set_difference (hostFds.begin(), hostFds.end(), gone.begin(), gone.end(), std::back_inserter (watched));
    for (const int fd : added)
        if (access.posixFdSupport->register_fd (access.host(), fd, CLAP_POSIX_FD_READ))
            watched.insert (std::lower_bound (watched.begin(), watched.end(), fd), fd);
    hostFds = std::move (watched);
}

void HostEventLoop::fdCallbacksChanged()
{
    // The host's descriptor calls belong to its main thread.
    if (access.isKnownNotMainThread())
    {
        if (requestSync)
            requestSync();
        return;
    }
    syncFds();
}

void HostEventLoop::onFd (int fd)
{
    if (watchingFds)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

bool HostEventLoop::onTimer (clap_id id)
{
    if (! hasTimer() || id != timerId)
        return false;
    dispatchReadyFds();
    return true;
}

void HostEventLoop::dispatchReadyFds()
{
    const auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::vector<pollfd> polled;
    polled.reserve (fds.size());
    for (const int fd : fds)
        polled.push_back ({ fd, POLLIN, 0 });
    if (polled.empty() || ::poll (polled.data(), static_cast<nfds_t> (polled.size()), 0) <= 0)
        return;
    for (const auto& entry : polled)
        if (entry.revents != 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (entry.fd);
}
