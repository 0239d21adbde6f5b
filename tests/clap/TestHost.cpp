/*
 * Fills in C function tables whose entries are captureless lambdas; each one gets back to its
 * TestHost through host_data and records the call in counters and vectors that tests read
 * directly. A plug-in asks getExtension for a table by id, and the options decide whether it gets
 * the table or null. In the other direction, serveFds and fireTimers play the event loop, calling
 * the plug-in back for what it registered earlier. Only the log lines are guarded by a mutex; the
 * other vectors are plain and need their callers kept to one thread at a time.
 */
#include "TestHost.h"

#include <algorithm>
#include <cstring>
#include <poll.h>

namespace quarlow::clap_test
{
// Stores the constructing thread's id as the main thread, so a test must build the host on the
// thread that will act as main.
TestHost::TestHost (HostOptions hostOptions) : options (hostOptions), mainThreadId (std::this_thread::get_id())
{
    clapHost.clap_version = CLAP_VERSION;
    // Every callback casts this pointer back to TestHost in from(), so the object has to stay at
    // this address for as long as a plug-in holds the record.
    clapHost.host_data = this;
    clapHost.name = "Quarlow test host";
    clapHost.vendor = "Quarlow tests";
    clapHost.url = "";
    clapHost.version = "1.0";
    clapHost.get_extension = getExtension;
    clapHost.request_restart = [] (const clap_host_t* h) { ++from (h).restartRequests; };
    clapHost.request_process = [] (const clap_host_t*) {};
    // The hook runs inside the plug-in's own call and on the caller's thread, after the count has
    // gone up, so a hook reading callbackRequests sees the current request included.
    clapHost.request_callback = [] (const clap_host_t* h) {
        auto& self = from (h);
        ++self.callbackRequests;
        if (self.onRequestCallback)
            self.onRequestCallback();
    };

    // Log calls may come from several threads, hence the lock. The text is copied into a
    // std::string, so the message need not outlive the call, and a null message is kept as an
    // empty line.
    logExtension.log = [] (const clap_host_t* h, clap_log_severity severity, const char* message) {
        auto& self = from (h);
        const std::lock_guard<std::mutex> guard (self.logLock);
        self.lines.push_back ({ severity, message != nullptr ? message : "" });
    };
    threadCheckExtension.is_main_thread = [] (const clap_host_t* h) { return from (h).isMainThread(); };
    threadCheckExtension.is_audio_thread = [] (const clap_host_t* h) { return from (h).isAudioThread(); };
    latencyExtension.changed = [] (const clap_host_t* h) { ++from (h).latencyChangedCalls; };
    paramsExtension.rescan = [] (const clap_host_t* h, clap_param_rescan_flags flags) { from (h).rescans.push_back (flags); };
    paramsExtension.clear = [] (const clap_host_t*, clap_id, clap_param_clear_flags) {};
    // When paramsComplete is false, request_flush keeps the null it got from the table's empty
    // initialiser, which lets a test see how the plug-in copes with the missing entry.
    if (options.paramsComplete)
        paramsExtension.request_flush = [] (const clap_host_t* h) {
            auto& self = from (h);
            ++self.flushRequests;
            // A flush asked for on the audio thread raises both counters, so flushRequests remains
            // the total.
            if (self.isAudioThread())
                ++self.flushRequestsFromAudioThread;
        };
    stateExtension.mark_dirty = [] (const clap_host_t* h) { ++from (h).markDirtyCalls; };
    // The call is counted even when the answer is false; in that case the caller's struct is left
    // unwritten.
    trackInfoExtension.get = [] (const clap_host_t* h, clap_track_info_t* info) {
        auto& self = from (h);
        ++self.trackInfoCalls;
        if (self.trackInfoAnswer)
            *info = self.trackInfo;
        return self.trackInfoAnswer;
    };

    guiExtension.resize_hints_changed = [] (const clap_host_t*) {};
    guiExtension.request_resize = [] (const clap_host_t* h, std::uint32_t width, std::uint32_t height) {
        auto& self = from (h);
        self.resizeRequests.emplace_back (width, height);
        return self.resizeAnswer;
    };
    guiExtension.request_show = [] (const clap_host_t*) { return false; };
    guiExtension.request_hide = [] (const clap_host_t*) { return false; };
    guiExtension.closed = [] (const clap_host_t*, bool) {};

    timerExtension.register_timer = [] (const clap_host_t* h, std::uint32_t periodMs, clap_id* id) {
        auto& self = from (h);
        *id = self.nextTimerId++;
        // Ids start at 1 and the counter only goes up, so unregistering a timer does not free its
        // id for the next one.
        self.timers.push_back ({ *id, periodMs });
        return true;
    };
    timerExtension.unregister_timer = [] (const clap_host_t* h, clap_id id) {
        auto& self = from (h);
        const auto found = std::find_if (self.timers.begin(), self.timers.end(), [id] (const Timer& t) { return t.id == id; });
        if (found == self.timers.end())
            return false;
        self.timers.erase (found);
        ++self.timerUnregistrations;
        return true;
    };

    // A descriptor can be in the list once: a second registration fails and leaves the count
    // alone. The flags are not stored, as serveFds polls for reading only.
    posixFdExtension.register_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t) {
        auto& self = from (h);
        if (self.options.posixFdRefuses || std::find (self.watchedFds.begin(), self.watchedFds.end(), fd) != self.watchedFds.end())
            return false;
        self.watchedFds.push_back (fd);
        ++self.fdRegistrations;
        return true;
    };
    // Changes nothing; the answer just tells whether the descriptor is being watched.
    posixFdExtension.modify_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t) {
        auto& self = from (h);
        return std::find (self.watchedFds.begin(), self.watchedFds.end(), fd) != self.watchedFds.end();
    };
    posixFdExtension.unregister_fd = [] (const clap_host_t* h, int fd) {
        auto& self = from (h);
        const auto found = std::find (self.watchedFds.begin(), self.watchedFds.end(), fd);
        if (found == self.watchedFds.end())
            return false;
        self.watchedFds.erase (found);
        ++self.fdUnregistrations;
        return true;
    };

    contextMenuExtension.populate = [] (const clap_host_t* h, const clap_context_menu_target_t* target,
                                        const clap_context_menu_builder_t* builder) {
        auto& self = from (h);
        // The target is copied because the pointer belongs to the caller. A null target is
        // recorded as a zeroed one, so there is one entry per call.
        self.populateTargets.push_back (target != nullptr ? *target : clap_context_menu_target_t {});
        if (self.populateMenu)
            self.populateMenu (*builder);
        return true;
    };
    contextMenuExtension.perform = [] (const clap_host_t* h, const clap_context_menu_target_t* target, clap_id actionId) {
        from (h).performed.push_back ({ target != nullptr ? *target : clap_context_menu_target_t {}, actionId });
        return true;
    };
    contextMenuExtension.can_popup = [] (const clap_host_t* h) { return from (h).canPopup; };
    // Without this option popup stays null, although can_popup still answers from canPopup.
    if (options.contextMenuPopup)
        contextMenuExtension.popup = [] (const clap_host_t* h, const clap_context_menu_target_t* target, std::int32_t screen,
                                         std::int32_t x, std::int32_t y) {
            from (h).popups.push_back ({ target != nullptr ? *target : clap_context_menu_target_t {}, screen, x, y });
            return true;
        };
}

int TestHost::serveFds (const clap_plugin_t* plugin, int timeoutMs)
{
    const auto* support = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    // With nothing to watch this returns at once instead of sleeping through the timeout.
    if (support == nullptr || watchedFds.empty())
        return 0;
    // The poll list is separate from watchedFds, so on_fd may register or unregister descriptors
    // without upsetting the loop below.
    std::vector<pollfd> polled;
    for (const int fd : watchedFds)
        polled.push_back ({ fd, POLLIN, 0 });
    // A timeout (0) and a failed poll (-1) both count as no descriptor ready.
    if (::poll (polled.data(), static_cast<nfds_t> (polled.size()), timeoutMs) <= 0)
        return 0;
    int ready = 0;
    // poll reports hang-ups and errors even though only POLLIN was asked for, so those count as
    // ready too and reach the plug-in as a read event.
    for (const auto& entry : polled)
        if (entry.revents != 0)
        {
            ++ready;
            support->on_fd (plugin, entry.fd, CLAP_POSIX_FD_READ);
        }
    return ready;
}

void TestHost::fireTimers (const clap_plugin_t* plugin)
{
    const auto* support = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    if (support == nullptr)
        return;
    // Goes through a copy, since on_timer may register or unregister timers and so invalidate
    // iterators into the live vector. A timer added during the round first fires on the next call.
    for (const auto timer : std::vector<Timer> (timers))
        support->on_timer (plugin, timer.id);
}

const void* TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = from (h);
    // Counted before the id is matched, so queries for unknown or withheld extensions are
    // included.
    ++self.extensionQueries;
    // Compares the text, not the pointer, as the plug-in may hold its own copy of the id string.
    // The tables returned below are members of the host and live no longer than it does.
    const auto is = [id] (const char* candidate) { return std::strcmp (id, candidate) == 0; };
    if (is (CLAP_EXT_LOG))
        return self.options.log ? &self.logExtension : nullptr;
    if (is (CLAP_EXT_THREAD_CHECK))
        return self.options.threadCheck ? &self.threadCheckExtension : nullptr;
    if (is (CLAP_EXT_LATENCY))
        return self.options.latency ? &self.latencyExtension : nullptr;
    if (is (CLAP_EXT_PARAMS))
        return self.options.params ? &self.paramsExtension : nullptr;
    if (is (CLAP_EXT_STATE))
        return self.options.state ? &self.stateExtension : nullptr;
    if (is (CLAP_EXT_TRACK_INFO))
        return self.options.trackInfo ? &self.trackInfoExtension : nullptr;
    if (is (CLAP_EXT_GUI))
        return self.options.gui ? &self.guiExtension : nullptr;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return self.options.timerSupport ? &self.timerExtension : nullptr;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return self.options.posixFdSupport ? &self.posixFdExtension : nullptr;
    if (is (CLAP_EXT_CONTEXT_MENU))
        return self.options.contextMenu ? &self.contextMenuExtension : nullptr;
    return nullptr;
}

std::vector<TestHost::LogLine> TestHost::logLines() const
{
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    const std::lock_guard<std::mutex> guard (logLock);
    return lines;
}

// Takes no lock here: countLogged locks the same non-recursive mutex.
bool TestHost::logged (const std::string& fragment) const { return countLogged (fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
// matches every line.
int TestHost::countLogged (const std::string& fragment) const
{
    const std::lock_guard<std::mutex> guard (logLock);
    int count = 0;
    for (const auto& line : lines)
        if (line.text.find (fragment) != std::string::npos)
            ++count;
    return count;
}

// Drops the lines only; the call counters keep their values.
void TestHost::clearLog()
{
    const std::lock_guard<std::mutex> guard (logLock);
    lines.clear();
}
} // namespace quarlow::clap_test
