#pragma once

#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapExtensions.h"

#include <string>

namespace clap::helpers
{
// Where the host-access checks send their complaints: the plug-in's own log.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void log (clap_log_severity severity, const std::string& text) const noexcept = 0;
};

// The host and the extensions it offers. Extensions are fetched once, at plug-in init; each is
// null when the host lacks it. Completeness of the extensions the plug-in calls is judged once at
// that point, so that a partial host table is reported once instead of on every call.
class HostAccess
{
public:
    HostAccess (const clap_host_t* host, const LogSink& logSink) noexcept;

    void fetchExtensions() noexcept;

    const clap_host_t* host() const noexcept { return clapHost; }

    const clap_host_log_t* log = nullptr;
    const clap_host_thread_check_t* threadCheck = nullptr;
    const clap_host_latency_t* latency = nullptr;
    const clap_host_gui_t* gui = nullptr;
    const clap_host_params_t* params = nullptr;
    const clap_host_track_info_t* trackInfo = nullptr;
    const clap_host_state_t* state = nullptr;
    const clap_host_context_menu_t* contextMenu = nullptr;
    const clap_host_timer_support_t* timerSupport = nullptr;
    const clap_host_posix_fd_support_t* posixFdSupport = nullptr;

    bool hasThreadCheck() const noexcept;
    // Both answer true when the host cannot tell: without a thread-check nothing is tested.
    bool isMainThread() const noexcept;
    bool isAudioThread() const noexcept;
    // Only true when the host positively says this is not its main thread.
    bool isKnownNotMainThread() const noexcept { return hasThreadCheck() && ! isMainThread(); }

    bool hasCompleteLatency() const noexcept { return completeLatency; }
    bool hasCompleteParams() const noexcept { return completeParams; }
    bool hasCompleteTrackInfo() const noexcept { return completeTrackInfo; }
    bool hasCompleteTimerSupport() const noexcept;
    bool hasCompletePosixFdSupport() const noexcept;
    // Judged at each request, so that every menu the editor asks for reports a partial table.
    bool hasCompleteContextMenu() const noexcept;

    // Host misuse of a plug-in function on the wrong thread: logged, and the call goes on.
    void checkMainThread (const char* method) const noexcept;
    void checkAudioThread (const char* method) const noexcept;
    // The plug-in's own check before calling a host function that belongs to the main thread.
    void requireMainThreadForHostCall (const char* hostMethod) const noexcept;

    void requestRestart() const noexcept;
    void requestCallback() const noexcept;

private:
    bool judgeComplete (const void* extension, bool complete, const char* name) const noexcept;

    const clap_host_t* clapHost;
    const LogSink& sink;
    bool completeLatency = false;
    bool completeParams = false;
    bool completeTrackInfo = false;
};
} // namespace clap::helpers
