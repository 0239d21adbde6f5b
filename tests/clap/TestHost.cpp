#include "TestHost.h"

#include <cstring>

namespace quarlow::clap_test
{
TestHost::TestHost (HostOptions hostOptions) : options (hostOptions), mainThreadId (std::this_thread::get_id())
{
    clapHost.clap_version = CLAP_VERSION;
    clapHost.host_data = this;
    clapHost.name = "Quarlow test host";
    clapHost.vendor = "Quarlow tests";
    clapHost.url = "";
    clapHost.version = "1.0";
    clapHost.get_extension = getExtension;
    clapHost.request_restart = [] (const clap_host_t* h) { ++from (h).restartRequests; };
    clapHost.request_process = [] (const clap_host_t*) {};
    clapHost.request_callback = [] (const clap_host_t* h) {
        auto& self = from (h);
        ++self.callbackRequests;
        if (self.onRequestCallback)
            self.onRequestCallback();
    };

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
    if (options.paramsComplete)
        paramsExtension.request_flush = [] (const clap_host_t* h) {
            auto& self = from (h);
            ++self.flushRequests;
            if (self.isAudioThread())
                ++self.flushRequestsFromAudioThread;
        };
    stateExtension.mark_dirty = [] (const clap_host_t* h) { ++from (h).markDirtyCalls; };
    trackInfoExtension.get = [] (const clap_host_t* h, clap_track_info_t* info) {
        auto& self = from (h);
        ++self.trackInfoCalls;
        if (self.trackInfoAnswer)
            *info = self.trackInfo;
        return self.trackInfoAnswer;
    };
}

const void* TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = from (h);
    ++self.extensionQueries;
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
    return nullptr;
}

std::vector<TestHost::LogLine> TestHost::logLines() const
{
    const std::lock_guard<std::mutex> guard (logLock);
    return lines;
}

bool TestHost::logged (const std::string& fragment) const { return countLogged (fragment) > 0; }

int TestHost::countLogged (const std::string& fragment) const
{
    const std::lock_guard<std::mutex> guard (logLock);
    int count = 0;
    for (const auto& line : lines)
        if (line.text.find (fragment) != std::string::npos)
            ++count;
    return count;
}

void TestHost::clearLog()
{
    const std::lock_guard<std::mutex> guard (logLock);
    lines.clear();
}
} // namespace quarlow::clap_test
