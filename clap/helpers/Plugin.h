#pragma once

#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapExtensions.h"
#include "clap/helpers/HostAccess.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace clap::helpers
{
// The base of a CLAP plug-in object: owns the clap_plugin record and the extension tables, checks
// every call the host makes (plug-in pointer, initialisation, thread, lifecycle state, arguments),
// logs misuse and forwards to a virtual hook of the derived class. Misuse is logged and refused or
// let through; nothing is thrown across the boundary and the process is never stopped for it.
class Plugin : private LogSink
{
public:
    const clap_plugin_t* clapPlugin() const noexcept { return &plugin; }

    void log (clap_log_severity severity, const std::string& text) const noexcept override;
    void hostMisbehaving (const std::string& text) const noexcept { log (CLAP_LOG_HOST_MISBEHAVING, text); }
    void pluginMisbehaving (const std::string& text) const noexcept { log (CLAP_LOG_PLUGIN_MISBEHAVING, text); }

    // Work for the host's main thread, named by bits of the derived class's choosing. Runs at once
    // when the host confirms this is its main thread; otherwise the bits are recorded and the host
    // asked for a callback. Takes no lock and allocates nothing, so any thread may post, the audio
    // thread included; a task posted twice before it runs runs once.
    void queueForMainThread (std::uint32_t tasks) noexcept;
    void runCallbacksOnMainThread() noexcept;

    bool isInitialised() const noexcept { return initialised; }
    bool isActive() const noexcept { return active; }
    bool isActivating() const noexcept { return activating; }
    bool isProcessing() const noexcept { return processing; }
    bool isBeingDestroyed() const noexcept { return beingDestroyed; }
    double getActiveSampleRate() const noexcept { return sampleRate; }

    // The window the host asked for: between gui create and gui destroy; parented from a
    // successful set_parent on.
    bool isGuiCreated() const noexcept { return guiCreated; }
    bool isGuiFloating() const noexcept { return guiFloating; }
    bool isGuiParented() const noexcept { return guiParented; }
    const std::string& getGuiWindowSystem() const noexcept { return guiWindowSystem; }

protected:
    Plugin (const clap_plugin_descriptor_t* descriptor, const clap_host_t* host) noexcept;
    ~Plugin() override;

    // ---- hooks: what a hook does not override answers false, zero or nothing ----
    virtual bool init() noexcept { return true; }
    virtual bool activate (double, std::uint32_t, std::uint32_t) noexcept { return true; }
    virtual void deactivate() noexcept {}
    virtual bool startProcessing() noexcept { return true; }
    virtual void stopProcessing() noexcept {}
    virtual void reset() noexcept {}
    virtual clap_process_status process (const clap_process_t*) noexcept { return CLAP_PROCESS_SLEEP; }
    virtual void onMainThread() noexcept {}
    virtual void runMainThreadTask (std::uint32_t) noexcept {}
    virtual void logHook (clap_log_severity, const std::string&) const noexcept {}

    virtual bool implementsState() const noexcept { return false; }
    virtual bool stateSave (const clap_ostream_t*) noexcept { return false; }
    virtual bool stateLoad (const clap_istream_t*) noexcept { return false; }

    virtual bool implementsRender() const noexcept { return false; }
    virtual bool renderHasHardRealtimeRequirement() noexcept { return false; }
    virtual bool renderSetMode (clap_plugin_render_mode) noexcept { return false; }

    virtual bool implementsTrackInfo() const noexcept { return false; }
    virtual void trackInfoChanged() noexcept {}

    virtual bool implementsLatency() const noexcept { return false; }
    virtual std::uint32_t latencyGet() const noexcept { return 0; }

    virtual bool implementsAudioPorts() const noexcept { return false; }
    virtual std::uint32_t audioPortsCount (bool) const noexcept { return 0; }
    virtual bool audioPortsInfo (std::uint32_t, bool, clap_audio_port_info_t*) const noexcept { return false; }

    virtual bool implementsParams() const noexcept { return false; }
    virtual std::uint32_t paramsCount() const noexcept { return 0; }
    virtual bool paramsInfo (std::uint32_t, clap_param_info_t*) const noexcept { return false; }
    virtual bool paramsValue (clap_id, double*) noexcept { return false; }
    virtual bool paramsValueToText (clap_id, double, char*, std::uint32_t) noexcept { return false; }
    virtual bool paramsTextToValue (clap_id, const char*, double*) noexcept { return false; }
    virtual void paramsFlush (const clap_input_events_t*, const clap_output_events_t*) noexcept {}
    virtual bool isValidParamId (clap_id) const noexcept { return false; }

    virtual bool implementsNotePorts() const noexcept { return false; }
    virtual std::uint32_t notePortsCount (bool) const noexcept { return 0; }
    virtual bool notePortsInfo (std::uint32_t, bool, clap_note_port_info_t*) const noexcept { return false; }

    virtual bool implementsNoteName() const noexcept { return false; }
    virtual std::uint32_t noteNameCount() noexcept { return 0; }
    virtual bool noteNameGet (std::uint32_t, clap_note_name_t*) noexcept { return false; }

    virtual bool implementsTimerSupport() const noexcept { return false; }
    virtual void onTimer (clap_id) noexcept {}

    virtual bool implementsTail() const noexcept { return false; }
    virtual std::uint32_t tailGet() const noexcept { return 0; }

    virtual bool implementsPosixFdSupport() const noexcept { return false; }
    virtual void onPosixFd (int, clap_posix_fd_flags_t) noexcept {}

    virtual bool implementsGui() const noexcept { return false; }
    virtual bool guiIsApiSupported (const char*, bool) noexcept { return false; }
    virtual bool guiGetPreferredApi (const char**, bool*) noexcept { return false; }
    virtual bool guiCreate (const char*, bool) noexcept { return false; }
    virtual void guiDestroy() noexcept {}
    virtual bool guiSetScale (double) noexcept { return false; }
    virtual bool guiGetSize (std::uint32_t*, std::uint32_t*) noexcept { return false; }
    virtual bool guiCanResize() noexcept { return false; }
    virtual bool guiGetResizeHints (clap_gui_resize_hints_t*) noexcept { return false; }
    virtual bool guiAdjustSize (std::uint32_t*, std::uint32_t*) noexcept { return false; }
    virtual bool guiSetSize (std::uint32_t, std::uint32_t) noexcept { return false; }
    virtual bool guiSetParent (const clap_window_t*) noexcept { return false; }
    virtual bool guiSetTransient (const clap_window_t*) noexcept { return false; }
    virtual void guiSuggestTitle (const char*) noexcept {}
    virtual bool guiShow() noexcept { return false; }
    virtual bool guiHide() noexcept { return false; }

    HostAccess hostAccess;

private:
    friend struct EntryPoints;
    friend struct ExtensionEntryPoints;
    friend struct GuiEntryPoints;

    static const clap_plugin_gui_t guiTable;

    static Plugin& from (const clap_plugin_t* plugin, const char* method) noexcept;
    void ensureInitialised (const char* pluginMethod) const noexcept;
    void runTasks (std::uint32_t tasks) noexcept;
    // The gui destroy hook and the flags it clears, for the entry point and for a forgetful host.
    void destroyGui() noexcept;
    const void* extension (const char* id) const noexcept;

    clap_plugin_t plugin {};
    bool initialised = false;
    bool active = false;
    bool activating = false;
    bool processing = false;
    bool beingDestroyed = false;
    double sampleRate = 0.0;
    std::string guiWindowSystem;
    bool guiCreated = false;
    bool guiFloating = false;
    bool guiParented = false;
    std::atomic<std::uint32_t> pendingTasks { 0 };
};
} // namespace clap::helpers
