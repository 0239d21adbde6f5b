/*
 * Connects the host's C function table to the virtual hooks of a plug-in object. The constructor
 * points the table at static functions that recover the object from plugin_data, check the order
 * and thread of the call, and catch exceptions around the lifecycle hooks. The expected order is
 * init, activate, start_processing, process, stop_processing, deactivate, destroy, tracked by the
 * initialised, active and processing flags. Work for the main thread is kept as bits in the atomic
 * pendingTasks, which on_main_thread and destroy drain.
 */
#include "clap/helpers/Plugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace clap::helpers
{
namespace
{
void writeErrorLine (const std::string& text) noexcept
{
    std::fputs (text.c_str(), stderr);
    std::fputc ('\n', stderr);
    // Flushing here matters for Plugin::from, which aborts right after writing: std::abort need
    // not flush open streams.
    std::fflush (stderr);
}

// The standard stream's default formatting: up to six significant digits.
std::string formatRate (double rate)
{
    // For example, 44117.64 comes out as 44117.6, and 1234567 as 1.23457e+06.
    std::ostringstream stream;
    stream << rate;
    return stream.str();
}
} // namespace

// The clap_plugin functions. Each one checks, then calls the hook; a hook that throws is logged
// and answered with the function's refusal, because nothing may unwind into the host.
struct EntryPoints
{
    static bool init (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.init");
        // A repeated init answers true without running the hook or fetching the extensions again.
        if (self.initialised)
        {
            writeErrorLine ("clap_plugin.init() has been called twice");
            return true;
        }
        // Set before the hook runs, so that tasks the hook queues can already run at once or
        // request a host callback.
        self.initialised = true;
        // The fetch has to precede the thread check, which tests nothing until the host's
        // thread-check table is known.
        self.hostAccess.fetchExtensions();
        self.hostAccess.checkMainThread ("clap_plugin.init");
        try
        {
            return self.init();
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin.init() failed with an exception");
            return false;
        }
    }

    static void destroy (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.destroy");
        self.hostAccess.checkMainThread ("clap_plugin.destroy");
        self.beingDestroyed = true;
        // Teardown goes from the gui to the active state to the queued tasks, and all of it needs
        // the derived object alive, so the delete comes last.
        if (self.guiCreated)
        {
            self.hostMisbehaving ("host forgot to destroy the gui");
            self.destroyGui();
        }
        if (self.active)
        {
            self.hostMisbehaving ("host forgot to deactivate the plugin before destroying it");
            // Going through the entry point instead of the hook also catches exceptions and clears
            // active and sampleRate.
            deactivate (p);
        }
        self.runCallbacksOnMainThread();
        // The object must have been created with new, and the host's table belongs to it, so p may
        // not be used after this.
        delete &self;
    }

    static bool activate (const clap_plugin_t* p, double rate, std::uint32_t minFrames, std::uint32_t maxFrames)
    {
        auto& self = Plugin::from (p, "clap_plugin.activate");
        self.ensureInitialised ("activate");
        self.hostAccess.checkMainThread ("clap_plugin.activate");

        if (self.active)
        {
            self.hostMisbehaving ("Plugin was activated twice");
            if (rate != self.sampleRate)
            {
                // The message needs the old rate, which deactivate sets to 0.0, so it is logged
                // first. Going from 44100 to 48000 thus logs both rates, deactivates and then
                // activates at 48000.
                self.hostMisbehaving ("The plugin was activated twice and with different sample rates: " + formatRate (self.sampleRate)
                                      + " and " + formatRate (rate) + ". The host must deactivate the plugin first.\n"
                                      + "Simulating deactivation.");
                deactivate (p);
            }
        }
        // Written as a negation so that NaN, which compares false with everything here, is refused
        // along with zero and negative rates.
        if (! (rate > 0.0))
        {
            self.hostMisbehaving ("The plugin was activated with an invalid sample rates: " + formatRate (rate));
            return false;
        }
        if (minFrames < 1)
        {
            self.hostMisbehaving ("The plugin was activated with an invalid minimum frame count: " + std::to_string (minFrames));
            return false;
        }
        if (maxFrames > 2147483647u)
        {
            self.hostMisbehaving ("The plugin was activated with an invalid maximum frame count: " + std::to_string (maxFrames));
            return false;
        }
        // With minFrames already at least 1, this also refuses a maxFrames of 0.
        if (minFrames > maxFrames)
        {
            self.hostMisbehaving ("The plugin was activated with an invalid minmum and maximum frame count: min > max: "
                                  + std::to_string (minFrames) + " > " + std::to_string (maxFrames));
            return false;
        }

        // True just while the hook runs; a throw lands in the catch and still reaches the line
        // that clears it.
        self.activating = true;
        bool ok = false;
        try
        {
            ok = self.activate (rate, minFrames, maxFrames);
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin.activate() failed with an exception");
        }
        self.activating = false;
        if (! ok)
            return false;
        self.active = true;
        self.sampleRate = rate;
        return true;
    }

    static void deactivate (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.deactivate");
        self.ensureInitialised ("deactivate");
        self.hostAccess.checkMainThread ("clap_plugin.deactivate");
        if (! self.active)
        {
            self.hostMisbehaving ("The plugin was deactivated twice.");
            return;
        }
        try
        {
            self.deactivate();
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin.deactivate() failed with an exception");
        }
        // Cleared even when the hook threw, so a failing deactivate cannot leave the plug-in
        // marked active.
        self.active = false;
        self.sampleRate = 0.0;
    }

    static bool startProcessing (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.start_processing");
        self.ensureInitialised ("start_processing");
        self.hostAccess.checkAudioThread ("clap_plugin.start_processing");
        if (! self.active)
        {
            self.hostMisbehaving ("Host called clap_plugin.start_processing() on a deactivated plugin");
            return false;
        }
        // A second start keeps the running state and answers true without calling the hook.
        if (self.processing)
        {
            self.hostMisbehaving ("Host called clap_plugin.start_processing() twice");
            return true;
        }
        try
        {
            // The hook's answer becomes the state: after a false, process returns
            // CLAP_PROCESS_ERROR until a later start succeeds.
            self.processing = self.startProcessing();
        }
        catch (...)
        {
            self.processing = false;
        }
        return self.processing;
    }

    static void stopProcessing (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.stop_processing");
        self.ensureInitialised ("stop_processing");
        self.hostAccess.checkAudioThread ("clap_plugin.stop_processing");
        if (! self.active)
        {
            self.hostMisbehaving ("Host called clap_plugin.stop_processing() on a deactivated plugin");
            return;
        }
        if (! self.processing)
        {
            self.hostMisbehaving ("Host called clap_plugin.stop_processing() twice");
            return;
        }
        try
        {
            self.stopProcessing();
        }
        catch (...)
        {
        }
        // A throwing hook still counts as stopped, so the next start_processing calls its hook
        // again.
        self.processing = false;
    }

    static void reset (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.reset");
        self.ensureInitialised ("reset");
        self.hostAccess.checkAudioThread ("clap_plugin.reset");
        if (! self.active)
        {
            self.hostMisbehaving ("Host called clap_plugin.reset() on a deactivated plugin");
            return;
        }
        try
        {
            self.reset();
        }
        catch (...)
        {
        }
    }

    static clap_process_status process (const clap_plugin_t* p, const clap_process_t* processData)
    {
        auto& self = Plugin::from (p, "clap_plugin.process");
        self.ensureInitialised ("process");
        self.hostAccess.checkAudioThread ("clap_plugin.process");
        if (! self.active)
        {
            self.hostMisbehaving ("Host called clap_plugin.process() on a deactivated plugin");
            return CLAP_PROCESS_ERROR;
        }
        if (! self.processing)
        {
            self.hostMisbehaving ("Host called clap_plugin.process() without calling clap_plugin.start_processing()");
            return CLAP_PROCESS_ERROR;
        }
        if (processData == nullptr)
        {
            self.hostMisbehaving ("Host called clap_plugin.process() with a null process pointer");
            return CLAP_PROCESS_ERROR;
        }
        try
        {
            return self.process (processData);
        }
        catch (...)
        {
            return CLAP_PROCESS_ERROR;
        }
    }

    static const void* getExtension (const clap_plugin_t* p, const char* id)
    {
        auto& self = Plugin::from (p, "clap_plugin.extension");
        self.ensureInitialised ("extension");
        return id != nullptr ? self.extension (id) : nullptr;
    }

    static void onMainThread (const clap_plugin_t* p)
    {
        auto& self = Plugin::from (p, "clap_plugin.on_main_thread");
        self.ensureInitialised ("on_maint_thread");
        self.hostAccess.checkMainThread ("clap_plugin.on_main_thread");
        // Queued tasks run before the hook, so the hook sees their effects.
        self.runCallbacksOnMainThread();
        try
        {
            self.onMainThread();
        }
        catch (...)
        {
        }
    }
};

// HostAccess only stores the LogSink reference in its constructor, so passing *this before
// construction has finished calls nothing on it.
Plugin::Plugin (const clap_plugin_descriptor_t* descriptor, const clap_host_t* host) noexcept
    : hostAccess (host, *this)
{
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = EntryPoints::init;
    plugin.destroy = EntryPoints::destroy;
    plugin.activate = EntryPoints::activate;
    plugin.deactivate = EntryPoints::deactivate;
    plugin.start_processing = EntryPoints::startProcessing;
    plugin.stop_processing = EntryPoints::stopProcessing;
    plugin.reset = EntryPoints::reset;
    plugin.process = EntryPoints::process;
    plugin.get_extension = EntryPoints::getExtension;
    plugin.on_main_thread = EntryPoints::onMainThread;
}

Plugin::~Plugin() = default;

Plugin& Plugin::from (const clap_plugin_t* plugin, const char* method) noexcept
{
    // There is no object to answer for: nothing sensible can follow.
    if (plugin == nullptr)
    {
        writeErrorLine (std::string (method) + " called with a null clap_plugin pointer!");
        std::abort();
    }
    if (plugin->plugin_data == nullptr)
    {
        writeErrorLine (std::string (method)
                        + " called with a null clap_plugin->plugin_data pointer! The host must never change this pointer!");
        std::abort();
    }
    // The cast is valid because the constructor stored this as a Plugin*, not as a pointer to a
    // derived class.
    return *static_cast<Plugin*> (plugin->plugin_data);
}

// Only reports the missing init: it returns normally and the entry points carry on with the call.
void Plugin::ensureInitialised (const char* pluginMethod) const noexcept
{
    if (initialised)
        return;
    hostMisbehaving ("Host is required to call clap_plugin.init() first");
    if (pluginMethod != nullptr)
        writeErrorLine (std::string ("clap_plugin.") + pluginMethod + "() was called before clap_plugin.init()");
}

void Plugin::log (clap_log_severity severity, const std::string& text) const noexcept
{
    logHook (severity, text);
    const auto* host = hostAccess.host();
    if (hostAccess.log != nullptr && hostAccess.log->log != nullptr && host != nullptr)
        hostAccess.log->log (host, severity, text.c_str());
    else
        writeErrorLine (text);
}

void Plugin::queueForMainThread (std::uint32_t tasks) noexcept
{
    if (tasks == 0)
        return;
    // hasThreadCheck is tested separately because isMainThread answers true when the host cannot
    // tell; in that case the tasks are queued rather than run on an unknown thread.
    if (initialised && hostAccess.hasThreadCheck() && hostAccess.isMainThread())
    {
        runTasks (tasks);
        return;
    }
    // Bits merge, so a task posted again before the drain runs once: 0b001 followed by 0b101
    // leaves 0b101 pending.
    pendingTasks.fetch_or (tasks, std::memory_order_acq_rel);
    // The host may not be called before init; pending work then waits for the first callback.
    if (initialised)
        hostAccess.requestCallback();
}

void Plugin::runCallbacksOnMainThread() noexcept
{
    // Refusing leaves pendingTasks untouched, so the work stays queued for a later call.
    if (hostAccess.isKnownNotMainThread())
    {
        pluginMisbehaving ("plugin called runCallbacksOnMainThread(), but not on the main thread!");
        return;
    }
    // A task may post further tasks; they run in the same call.
    for (auto tasks = pendingTasks.exchange (0, std::memory_order_acq_rel); tasks != 0;
         tasks = pendingTasks.exchange (0, std::memory_order_acq_rel))
        runTasks (tasks);
}

void Plugin::runTasks (std::uint32_t tasks) noexcept
{
    // Tasks run from the lowest bit up, and the loop ends once the last set bit is cleared: 0b101
    // runs task 1, then task 4, and stops.
    for (std::uint32_t bit = 1; bit != 0 && tasks != 0; bit <<= 1)
    {
        if ((tasks & bit) == 0)
            continue;
        tasks &= ~bit;
        // Each task has its own try, so one that throws does not keep the later bits from running.
        try
        {
            runMainThreadTask (bit);
        }
        catch (...)
        {
        }
    }
}
} // namespace clap::helpers
