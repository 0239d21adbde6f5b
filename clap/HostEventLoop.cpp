/*
 * Lets the host's main loop drive the framework's Linux event loop. Where the host can watch
 * descriptors, syncFds keeps its registrations equal to the framework's list and onFd passes each
 * event on. A host timer polls whatever the host does not watch, which is everything when it has
 * no descriptor support. hostFds holds what the host accepted, and has to stay sorted for the set
 * operations and the binary search.
 */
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
        // Set before syncFds, which returns at once while it is false.
        watchingFds = true;
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        syncFds();
        return;
    }
    startTimer();
}

void HostEventLoop::stop()
{
    if (watchingFds)
    {
        // Deregistered first, so that no change of descriptors calls back while the host's
        // registrations are being undone.
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        watchingFds = false;
        for (const int fd : hostFds)
            access.posixFdSupport->unregister_fd (access.host(), fd);
        hostFds.clear();
    }
    stopTimer();
}

void HostEventLoop::syncFds()
{
    if (! watchingFds)
        return;
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (wanted.begin(), wanted.end());

    // With hostFds {3, 5} and wanted {5, 8}, gone is {3} and added is {8}; watched starts as {5}
    // and becomes {5, 8} if the host accepts 8.
    std::vector<int> gone, added;
    std::set_difference (hostFds.begin(), hostFds.end(), wanted.begin(), wanted.end(), std::back_inserter (gone));
    std::set_difference (wanted.begin(), wanted.end(), hostFds.begin(), hostFds.end(), std::back_inserter (added));

    for (const int fd : gone)
        access.posixFdSupport->unregister_fd (access.host(), fd);
    std::vector<int> watched;
    std::set_difference (hostFds.begin(), hostFds.end(), gone.begin(), gone.end(), std::back_inserter (watched));
    // A refused descriptor stays out of hostFds, so the next sync offers it again and the timer
    // polls it meanwhile.
    for (const int fd : added)
        if (access.posixFdSupport->register_fd (access.host(), fd, CLAP_POSIX_FD_READ))
            watched.insert (std::lower_bound (watched.begin(), watched.end(), fd), fd);
    hostFds = std::move (watched);

    // A host may refuse a descriptor; the messages behind it (the display's events, the
    // framework's own queue) would then never be read. The timer serves what the host does not,
    // and stays until stop: this may run inside one of its own ticks.
    if (hostFds.size() != wanted.size())
        startTimer();
}

void HostEventLoop::startTimer()
{
    // At most one timer is registered, so syncFds may ask for it on every pass.
    if (hasTimer() || ! access.hasCompleteTimerSupport())
        return;
    clap_id id = CLAP_INVALID_ID;
    if (access.timerSupport->register_timer (access.host(), timerPeriodMs, &id))
        timerId = id;
}

void HostEventLoop::stopTimer()
{
    if (! hasTimer())
        return;
    access.timerSupport->unregister_timer (access.host(), timerId);
    timerId = CLAP_INVALID_ID;
}

void HostEventLoop::fdCallbacksChanged()
{
    // The host's descriptor calls belong to its main thread.
    if (access.isKnownNotMainThread())
    {
        // Off the main thread the work is only requested; the owner's callback has to bring
        // syncFds about there.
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
    // Descriptors the host watches are left to onFd. Without descriptor support hostFds is empty,
    // so all of them are polled here.
    dispatchReadyFds (hostFds);
    return true;
}

void HostEventLoop::dispatchReadyFds (const std::vector<int>& servedElsewhere)
{
    const auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::vector<pollfd> polled;
    polled.reserve (fds.size());
    for (const int fd : fds)
        if (! std::binary_search (servedElsewhere.begin(), servedElsewhere.end(), fd))
            polled.push_back ({ fd, POLLIN, 0 });
    // A timeout of 0 makes poll return at once, so a tick does not block the host's loop; a result
    // of 0 (nothing ready) or -1 (an error) ends this tick.
    if (polled.empty() || ::poll (polled.data(), static_cast<nfds_t> (polled.size()), 0) <= 0)
        return;
    // Any returned event counts, not just POLLIN, so a hang-up or an error also reaches the
    // descriptor's callback.
    for (const auto& entry : polled)
        if (entry.revents != 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (entry.fd);
}
