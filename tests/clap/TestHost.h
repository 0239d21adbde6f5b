#pragma once

#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapExtensions.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quarlow::clap_test
{
// Which host extensions a test host offers.
struct HostOptions
{
    bool log = true;
    bool threadCheck = true;
    bool latency = true;
    bool params = true;
    bool paramsComplete = true; // false: a params table without request_flush
    bool state = true;
    bool trackInfo = true;
    // Window and event-loop extensions, off unless a test asks for them.
    bool gui = false;
    bool timerSupport = false;
    bool posixFdSupport = false;
    bool posixFdRefuses = false; // true: register_fd refuses every descriptor
    bool contextMenu = false;
    bool contextMenuPopup = true; // false: a context-menu table without popup
};

// A CLAP host as far as the plug-in can see one: the host record and the extensions it offers,
// recording every call the plug-in makes. Its main thread is the thread that built it; its audio
// thread is whichever thread is registered as such.
class TestHost
{
public:
    explicit TestHost (HostOptions options = {});

    const clap_host_t* host() const { return &clapHost; }

    void setAudioThread (std::thread::id id) { audioThreadId.store (id); }

    struct LogLine
    {
        clap_log_severity severity;
        std::string text;
    };
    std::vector<LogLine> logLines() const;
    bool logged (const std::string& fragment) const;
    int countLogged (const std::string& fragment) const;
    void clearLog();

    // What the plug-in asked of the host.
    std::atomic<int> extensionQueries { 0 };
    std::atomic<int> latencyChangedCalls { 0 };
    std::atomic<int> restartRequests { 0 };
    std::atomic<int> callbackRequests { 0 };
    std::atomic<int> flushRequests { 0 };
    std::atomic<int> flushRequestsFromAudioThread { 0 };
    std::atomic<int> markDirtyCalls { 0 };
    std::vector<std::uint32_t> rescans; // main thread only

    // Called from inside request_callback, as a host that answers at once would.
    std::function<void()> onRequestCallback;

    // What track-info get answers.
    bool trackInfoAnswer = true;
    clap_track_info_t trackInfo {};
    int trackInfoCalls = 0;

    // gui: every request_resize, and what it answers.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;
    bool resizeAnswer = true;

    // posix-fd-support: the descriptors being watched for the plug-in.
    std::vector<int> watchedFds;
    int fdRegistrations = 0;
    int fdUnregistrations = 0;
    // Waits up to timeoutMs for a watched descriptor to be ready, then calls the plug-in's on_fd
    // for each ready one, as a host's loop does; answers how many were ready.
    int serveFds (const clap_plugin_t* plugin, int timeoutMs);

    // timer-support: the timers registered, by id, with their periods.
    struct Timer
    {
        clap_id id;
        std::uint32_t periodMs;
    };
    std::vector<Timer> timers;
    int timerUnregistrations = 0;
    // Calls the plug-in's on_timer for every registered timer, as the host's timer would.
    void fireTimers (const clap_plugin_t* plugin);

    // context-menu: populate runs this with the builder; every populate, perform and popup.
    std::function<void (const clap_context_menu_builder_t&)> populateMenu;
    std::vector<clap_context_menu_target_t> populateTargets;
    struct Performed
    {
        clap_context_menu_target_t target;
        clap_id actionId;
    };
    std::vector<Performed> performed;
    bool canPopup = true;
    struct Popup
    {
        clap_context_menu_target_t target;
        std::int32_t screen, x, y;
    };
    std::vector<Popup> popups;

    bool isMainThread() const { return std::this_thread::get_id() == mainThreadId; }
    bool isAudioThread() const { return std::this_thread::get_id() == audioThreadId.load(); }

private:
    static const void* getExtension (const clap_host_t* host, const char* id);
    static TestHost& from (const clap_host_t* host) { return *static_cast<TestHost*> (host->host_data); }

    HostOptions options;
    clap_host_t clapHost {};
    clap_host_log_t logExtension {};
    clap_host_thread_check_t threadCheckExtension {};
    clap_host_latency_t latencyExtension {};
    clap_host_params_t paramsExtension {};
    clap_host_state_t stateExtension {};
    clap_host_track_info_t trackInfoExtension {};
    clap_host_gui_t guiExtension {};
    clap_host_timer_support_t timerExtension {};
    clap_host_posix_fd_support_t posixFdExtension {};
    clap_host_context_menu_t contextMenuExtension {};
    clap_id nextTimerId = 1;

    std::thread::id mainThreadId;
    std::atomic<std::thread::id> audioThreadId {};

    mutable std::mutex logLock;
    std::vector<LogLine> lines;
};
} // namespace quarlow::clap_test
