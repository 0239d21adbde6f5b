/*
 * Looks up the host's extension tables by id and answers whether several of them are usable, so
 * that callers need not test the function pointers themselves. Until fetchExtensions has run, the
 * extension pointers are null and the completeness flags false, so the thread checks report
 * nothing. Latency, params and track info are judged there and remembered, while timer, descriptor
 * and context menu support are tested at each query. Complaints go to the LogSink, which is held
 * by reference and must outlive this object.
 */
#include "clap/helpers/HostAccess.h"

#include <cstring>

namespace clap::helpers
{
namespace
{
template <typename Extension>
const Extension* fetch (const clap_host_t* host, const char* id) noexcept
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host->get_extension (host, id));
}

// The compat id is tried only when the host returns null for the current one; a table found under
// the first id is kept even if its functions are missing.
template <typename Extension>
const Extension* fetchWithCompat (const clap_host_t* host, const char* id, const char* compatId) noexcept
{
    if (const auto* extension = fetch<Extension> (host, id))
        return extension;
    return fetch<Extension> (host, compatId);
}
} // namespace

HostAccess::HostAccess (const clap_host_t* host, const LogSink& logSink) noexcept
    : clapHost (host), sink (logSink)
{
}

void HostAccess::fetchExtensions() noexcept
{
    log = fetch<clap_host_log_t> (clapHost, CLAP_EXT_LOG);
    threadCheck = fetch<clap_host_thread_check_t> (clapHost, CLAP_EXT_THREAD_CHECK);
    latency = fetch<clap_host_latency_t> (clapHost, CLAP_EXT_LATENCY);
    gui = fetch<clap_host_gui_t> (clapHost, CLAP_EXT_GUI);
    params = fetch<clap_host_params_t> (clapHost, CLAP_EXT_PARAMS);
    trackInfo = fetchWithCompat<clap_host_track_info_t> (clapHost, CLAP_EXT_TRACK_INFO, CLAP_EXT_TRACK_INFO_COMPAT);
    state = fetch<clap_host_state_t> (clapHost, CLAP_EXT_STATE);
    contextMenu = fetchWithCompat<clap_host_context_menu_t> (clapHost, CLAP_EXT_CONTEXT_MENU, CLAP_EXT_CONTEXT_MENU_COMPAT);
    timerSupport = fetch<clap_host_timer_support_t> (clapHost, CLAP_EXT_TIMER_SUPPORT);
    posixFdSupport = fetch<clap_host_posix_fd_support_t> (clapHost, CLAP_EXT_POSIX_FD_SUPPORT);

    // The log extension has to be fetched before these judgements: a complaint ends in
    // Plugin::log, which falls back to stderr while that pointer is null.
    completeLatency = judgeComplete (latency, latency != nullptr && latency->changed != nullptr, "latency");
    completeParams = judgeComplete (params,
                                    params != nullptr && params->rescan != nullptr && params->clear != nullptr
                                        && params->request_flush != nullptr,
                                    "params");
    completeTrackInfo = judgeComplete (trackInfo, trackInfo != nullptr && trackInfo->get != nullptr, "track_info");
}

// Reports only a table that exists but lacks functions; a null extension gives false without a log
// line. For "params" the text starts with "clap_host_params".
bool HostAccess::judgeComplete (const void* extension, bool complete, const char* name) const noexcept
{
    if (extension != nullptr && ! complete)
        sink.log (CLAP_LOG_HOST_MISBEHAVING, std::string ("clap_host_") + name + " is partially implemented");
    return complete;
}

// A partial timer table gives false without a log entry, unlike the context menu query.
bool HostAccess::hasCompleteTimerSupport() const noexcept
{
    return timerSupport != nullptr && timerSupport->register_timer != nullptr && timerSupport->unregister_timer != nullptr;
}

bool HostAccess::hasCompletePosixFdSupport() const noexcept
{
    return posixFdSupport != nullptr && posixFdSupport->register_fd != nullptr
           && posixFdSupport->unregister_fd != nullptr;
}

bool HostAccess::hasCompleteContextMenu() const noexcept
{
    return judgeComplete (contextMenu,
                          contextMenu != nullptr && contextMenu->populate != nullptr && contextMenu->perform != nullptr
                              && contextMenu->can_popup != nullptr && contextMenu->popup != nullptr,
                          "context_menu");
}

// Both functions are required, so a table with just one of them counts as no thread check.
bool HostAccess::hasThreadCheck() const noexcept
{
    return threadCheck != nullptr && threadCheck->is_main_thread != nullptr && threadCheck->is_audio_thread != nullptr;
}

bool HostAccess::isMainThread() const noexcept
{
    // The short circuit also keeps a null threadCheck from being dereferenced.
    return ! hasThreadCheck() || threadCheck->is_main_thread (clapHost);
}

bool HostAccess::isAudioThread() const noexcept
{
    return ! hasThreadCheck() || threadCheck->is_audio_thread (clapHost);
}

void HostAccess::checkMainThread (const char* method) const noexcept
{
    if (hasThreadCheck() && ! threadCheck->is_main_thread (clapHost))
        sink.log (CLAP_LOG_HOST_MISBEHAVING,
                  std::string ("Host called the method ") + method + "() on wrong thread! It must be called on main thread!");
}

void HostAccess::checkAudioThread (const char* method) const noexcept
{
    if (hasThreadCheck() && ! threadCheck->is_audio_thread (clapHost))
        sink.log (CLAP_LOG_HOST_MISBEHAVING,
                  std::string ("Host called the method ") + method + "() on wrong thread! It must be called on audio thread!");
}

// Blames the plug-in instead of the host, and only logs: the caller carries on to its host call.
void HostAccess::requireMainThreadForHostCall (const char* hostMethod) const noexcept
{
    if (hasThreadCheck() && ! threadCheck->is_main_thread (clapHost))
        sink.log (CLAP_LOG_PLUGIN_MISBEHAVING, std::string ("Plugin called the method clap_host_") + hostMethod
                                                   + "() on wrong thread! It must be called on main thread!");
}

void HostAccess::requestRestart() const noexcept
{
    if (clapHost != nullptr && clapHost->request_restart != nullptr)
        clapHost->request_restart (clapHost);
}

void HostAccess::requestCallback() const noexcept
{
    if (clapHost != nullptr && clapHost->request_callback != nullptr)
        clapHost->request_callback (clapHost);
}
} // namespace clap::helpers
