/*
 * Answers a host's request for an extension by name with a table of C functions, and implements
 * those functions for the extensions other than the gui. Plugin::extension matches the name and
 * asks the derived class whether it implements that extension; the host then calls through the
 * table it was given. Each function turns the clap_plugin pointer back into its Plugin through a
 * prologue, makes the tests that apply to the call and hands over to a virtual hook. The indexed
 * getters call their own count function first, so an index is judged against the current count.
 * The functions keep no state of their own and read the flags held by Plugin.
 */
#include "clap/helpers/Plugin.h"

#include <cstring>

namespace clap::helpers
{
// The extension functions: the common checks (initialisation, thread, state, arguments), then
// the hook. Each answers its refusal value when a check refuses or a hook throws.
struct ExtensionEntryPoints
{
    // Recovers the Plugin from the C pointer and runs the initialisation check, with no demand on
    // the calling thread. tail.get and params.flush use it directly because their thread rules
    // differ from the rest. ensureInitialised returns nothing, so its finding does not reach the
    // entry point: the reference comes back either way and the caller goes on to its own tests.
    static Plugin& prologue (const clap_plugin_t* p, const char* method) noexcept
    {
        auto& self = Plugin::from (p, method);
        self.ensureInitialised (nullptr);
        return self;
    }

    // Adds the main thread check to the plain prologue. The order is fixed, since hostAccess
    // belongs to the Plugin that the first step recovers. The outcome of the thread check is not
    // read here, so a call that fails it still goes on to the argument tests and the hook.
    static Plugin& mainThreadPrologue (const clap_plugin_t* p, const char* method) noexcept
    {
        auto& self = prologue (p, method);
        self.hostAccess.checkMainThread (method);
        return self;
    }

    // ---- latency, tail -----------------------------------------------------------------
    static std::uint32_t latencyGet (const clap_plugin_t* p)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_latency.get");
        // Activating counts as well as active, so a query made during activation raises no
        // complaint. With both flags false the misuse is only logged: the hook is still asked and
        // its answer is returned.
        if (! self.active && ! self.activating)
            self.hostMisbehaving ("It is wrong to query the latency before the plugin is activated, because if the plugin "
                                  "doesn't know the sample rate, it can't know the number of samples of latency.");
        return self.latencyGet();
    }

    // Takes the plain prologue because CLAP allows the tail to be read on the audio thread as well
    // as on the main thread; a main thread check here would complain about legitimate calls.
    static std::uint32_t tailGet (const clap_plugin_t* p)
    {
        auto& self = prologue (p, "clap_plugin_tail.get");
        // Narrower than the latency test: a query made while only the activating flag is set is
        // logged here. The call still goes through to the hook.
        if (! self.active)
            self.hostMisbehaving ("It is wrong to query the tail before the plugin is activated, because if the plugin "
                                  "doesn't know the sample rate, it can't know the tail length in samples.");
        return self.tailGet();
    }

    // ---- render ------------------------------------------------------------------------
    static bool renderHasHardRealtimeRequirement (const clap_plugin_t* p)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_render.has_hard_realtime_requirement");
        return self.renderHasHardRealtimeRequirement();
    }

    // Switches between realtime and offline rendering in three steps: unknown modes are logged and
    // refused, offline is refused for a plug-in bound to realtime, and what is left goes to the
    // hook.
    static bool renderSet (const clap_plugin_t* p, clap_plugin_render_mode mode)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_render.set_mode");
        // Unknown values stop here, so renderSetMode only has to handle the two named modes.
        if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE)
        {
            self.hostMisbehaving ("host called clap_plugin_render.set_mode with an unknown mode : " + std::to_string (mode));
            return false;
        }
        // A plug-in with a hard realtime requirement cannot render offline, so the answer is false
        // without a log entry, this being a legitimate question from the host. The hook is asked
        // directly and not through its entry point, which would repeat the prologue.
        if (mode == CLAP_RENDER_OFFLINE && self.renderHasHardRealtimeRequirement())
            return false;
        return self.renderSetMode (mode);
    }

    // ---- state -------------------------------------------------------------------------
    static bool stateSave (const clap_plugin_t* p, const clap_ostream_t* stream)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_state.save");
        // The stream is a C struct whose work is done by its write function, so a stream without
        // one is as useless to the hook as a null pointer. The struct pointer has to be tested
        // first, because the second test reads through it. Both cases share one message.
        if (stream == nullptr || stream->write == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_state.save called with a null stream");
            return false;
        }
        try
        {
            return self.stateSave (stream);
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin_state.save failed with an exception");
            return false;
        }
    }

    static bool stateLoad (const clap_plugin_t* p, const clap_istream_t* stream)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_state.load");
        // Mirrors the save test with the read function: stateLoad is not reached unless there is
        // something to read with, so a refused call leaves the plug-in's state alone.
        if (stream == nullptr || stream->read == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_state.load called with a null stream");
            return false;
        }
        try
        {
            return self.stateLoad (stream);
        }
        catch (...)
        {
            self.pluginMisbehaving ("clap_plugin_state.load failed with an exception");
            return false;
        }
    }

    // ---- track info --------------------------------------------------------------------
    static void trackInfoChanged (const clap_plugin_t* p)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_track_info.changed");
        // The notification carries no data, so the plug-in has to ask the host for the new track
        // details. Without a complete host interface it could not do so, and the hook is skipped.
        if (! self.hostAccess.hasCompleteTrackInfo())
        {
            self.hostMisbehaving ("host called clap_plugin_track_info.changed() but does not provide a complete "
                                  "clap_host_track_info interface");
            return;
        }
        try
        {
            self.trackInfoChanged();
        }
        catch (...)
        {
        }
    }

    // ---- audio ports -------------------------------------------------------------------
    static std::uint32_t audioPortsCount (const clap_plugin_t* p, bool isInput)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_audio_ports.count");
        return self.audioPortsCount (isInput);
    }

    static bool audioPortsGet (const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_audio_ports.info");
        // Goes through the count entry point with the same direction, so inputs and outputs have
        // separate bounds. The prologue therefore runs a second time, under the count's method
        // name.
        const auto count = audioPortsCount (p, isInput);
        // With a count of 2, indexes 0 and 1 pass and 2 is refused, as 2 >= 2. A count of 0, which
        // is what the default hook answers, refuses any index.
        if (index >= count)
        {
            self.hostMisbehaving ("Host called clap_plugin_audio_ports.info() with an index out of bounds: " + std::to_string (index)
                                  + " >= " + std::to_string (count));
            return false;
        }
        // Tested after the index, so a call with both mistakes is logged for the index alone.
        if (info == nullptr)
        {
            self.hostMisbehaving ("Host called clap_plugin_audio_ports.info() with a null info pointer");
            return false;
        }
        // From here the hook can rely on an index below the count and on a non-null info to fill.
        return self.audioPortsInfo (index, isInput, info);
    }

    // ---- params ------------------------------------------------------------------------
    static std::uint32_t paramsCount (const clap_plugin_t* p)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_params.count");
        return self.paramsCount();
    }

    static bool paramsGetInfo (const clap_plugin_t* p, std::uint32_t index, clap_param_info_t* info)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_params.info");
        // Parameters are listed by index here, while the value and text calls below take the
        // parameter's id. The two are separate number spaces, so this bound says nothing about
        // ids.
        const auto count = paramsCount (p);
        // The comparison is unsigned, so a host passing -1 arrives as 4294967295 and is refused
        // like any other index past the end.
        if (index >= count)
        {
            self.hostMisbehaving ("called clap_plugin_params.info with an index out of bounds: " + std::to_string (index) + " >= "
                                  + std::to_string (count));
            return false;
        }
        if (info == nullptr)
        {
            self.hostMisbehaving ("called clap_plugin_params.info with a null info pointer");
            return false;
        }
        return self.paramsInfo (index, info);
    }

    static bool paramsGetValue (const clap_plugin_t* p, clap_id id, double* value)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_params.value");
        // isValidParamId answers false unless overridden. A derived class that offers parameters
        // has to override it along with implementsParams, or the value, value_to_text and
        // text_to_value calls are all refused.
        if (! self.isValidParamId (id))
        {
            self.hostMisbehaving ("clap_plugin_params.value called with invalid param_id: " + std::to_string (id));
            return false;
        }
        if (value == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_params.value called with a null value pointer");
            return false;
        }
        return self.paramsValue (id, value);
    }

    // Formats a value as text into a buffer owned by the host. The id, the buffer and its capacity
    // are checked in that order; the value itself is handed on without a range test, so the hook
    // has to cope with whatever number it gets.
    static bool paramsValueToText (const clap_plugin_t* p, clap_id id, double value, char* buffer, std::uint32_t capacity)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_params.value_to_text");
        if (! self.isValidParamId (id))
        {
            self.hostMisbehaving ("clap_plugin_params.value_to_text called with invalid param_id: " + std::to_string (id));
            return false;
        }
        if (buffer == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_params.value_to_text called with a null display pointer");
            return false;
        }
        // A capacity of 1 has room for the terminating zero only and 0 not even for that, so 2 is
        // the smallest size accepted: one character and the terminator. The hook still has to keep
        // within the capacity it is given.
        if (capacity <= 1)
        {
            self.hostMisbehaving ("clap_plugin_params.value_to_text called with a empty buffer (less than one character)");
            return false;
        }
        try
        {
            return self.paramsValueToText (id, value, buffer, capacity);
        }
        catch (...)
        {
            buffer[0] = '\0';
            return false;
        }
    }

    // The reverse of paramsValueToText. Nothing is written to value here, so on a refusal the
    // host's variable keeps its old content.
    static bool paramsTextToValue (const clap_plugin_t* p, clap_id id, const char* text, double* value)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_params.text_to_value");
        if (! self.isValidParamId (id))
        {
            self.hostMisbehaving ("clap_plugin_params.text_to_value called with invalid param_id: " + std::to_string (id));
            return false;
        }
        if (text == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_params.text_to_value called with a null display pointer");
            return false;
        }
        if (value == nullptr)
        {
            self.hostMisbehaving ("clap_plugin_params.text_to_value called with a null value pointer");
            return false;
        }
        try
        {
            return self.paramsTextToValue (id, text, value);
        }
        catch (...)
        {
            return false;
        }
    }

    static void paramsFlush (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    {
        // The plain prologue is needed because the right thread depends on the active flag, which
        // can only be read once the Plugin is known.
        auto& self = prologue (p, "clap_plugin_params.flush");
        // CLAP ties flush to the audio thread while the plug-in is active and to the main thread
        // otherwise. An override of paramsFlush therefore has to be fit for the audio thread, and
        // cannot assume that process has been or will be called around it.
        if (self.active)
            self.hostAccess.checkAudioThread ("clap_plugin_params.flush");
        else
            self.hostAccess.checkMainThread ("clap_plugin_params.flush");
        try
        {
            self.paramsFlush (in, out);
        }
        catch (...)
        {
        }
    }

    // ---- note ports, note names ----------------------------------------------------------
    static std::uint32_t notePortsCount (const clap_plugin_t* p, bool isInput)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_note_port.count");
        return self.notePortsCount (isInput);
    }

    static bool notePortsGet (const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_note_port_info_t* info)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_note_ports.info");
        // Counts the ports of the requested direction only: with 1 input and 0 outputs, index 0
        // passes for isInput true and is refused for false.
        const auto count = notePortsCount (p, isInput);
        if (index >= count)
        {
            self.hostMisbehaving ("Host called clap_plugin_note_ports.info() with an index out of bounds: " + std::to_string (index)
                                  + " >= " + std::to_string (count));
            return false;
        }
        if (info == nullptr)
        {
            self.hostMisbehaving ("Host called clap_plugin_note_ports.info() with a null info pointer");
            return false;
        }
        return self.notePortsInfo (index, isInput, info);
    }

    // Serves both the host and noteNameGet below, so the two see the same count. The names may
    // change while the plug-in runs, which is why the hook is asked each time.
    static std::uint32_t noteNameCount (const clap_plugin_t* p)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_note_name.count");
        try
        {
            return self.noteNameCount();
        }
        catch (...)
        {
            return 0;
        }
    }

    static bool noteNameGet (const clap_plugin_t* p, std::uint32_t index, clap_note_name_t* noteName)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_note_name.get");
        // Taken afresh on each call, so an index the host remembers from a longer list is refused
        // once the list has shrunk.
        const auto count = noteNameCount (p);
        if (index >= count)
        {
            self.hostMisbehaving ("host called clap_plugin_note_name.get with an index out of bounds: " + std::to_string (index)
                                  + " >= " + std::to_string (count));
            return false;
        }
        if (noteName == nullptr)
        {
            self.hostMisbehaving ("host called clap_plugin_note_name.get with a null note name pointer");
            return false;
        }
        return self.noteNameGet (index, noteName);
    }

    // ---- timer support -------------------------------------------------------------------
    static void onTimer (const clap_plugin_t* p, clap_id timerId)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_timer_support.on_timer");
        // CLAP_INVALID_ID is the value reserved for no timer, so it can never match one that was
        // registered. Other ids go through unchecked, and the hook has to tell its own timers
        // apart.
        if (timerId == CLAP_INVALID_ID)
        {
            self.hostMisbehaving ("Host called clap_plugin_timer_support.on_timer with an invalid timer_id");
            return;
        }
        self.onTimer (timerId);
    }

    // ---- posix fd support -------------------------------------------------------------------
    static void onFd (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = mainThreadPrologue (p, "clap_plugin_posix_fd_support.on_fd");
        // One hook serves all descriptors: fd says which one is ready and flags for what, both as
        // the host gave them.
        self.onPosixFd (fd, flags);
    }

    // The tables are static, so a pointer handed to the host stays valid after the Plugin object
    // is gone, as long as the library is loaded, and all instances share them. The functions must
    // stand in the field order of the CLAP structs; within each of these tables the signatures
    // differ, so a swapped pair does not compile.
    static constexpr clap_plugin_state_t state { stateSave, stateLoad };
    static constexpr clap_plugin_render_t render { renderHasHardRealtimeRequirement, renderSet };
    static constexpr clap_plugin_track_info_t trackInfo { trackInfoChanged };
    static constexpr clap_plugin_latency_t latency { latencyGet };
    static constexpr clap_plugin_audio_ports_t audioPorts { audioPortsCount, audioPortsGet };
    static constexpr clap_plugin_params_t params { paramsCount,       paramsGetInfo,     paramsGetValue,
                                                   paramsValueToText, paramsTextToValue, paramsFlush };
    static constexpr clap_plugin_note_ports_t notePorts { notePortsCount, notePortsGet };
    static constexpr clap_plugin_note_name_t noteName { noteNameCount, noteNameGet };
    static constexpr clap_plugin_timer_support_t timerSupport { onTimer };
    static constexpr clap_plugin_tail_t tail { tailGet };
    static constexpr clap_plugin_posix_fd_support_t posixFdSupport { onFd };
};

// Maps an extension id to its table, or to null when the id is unknown or the derived class does
// not implement it. The implements hooks are asked on each call and nothing is cached, so they
// should give a steady answer for the life of the object.
const void* Plugin::extension (const char* id) const noexcept
{
    // Compares the characters and not the pointers, since the host's string is a different object
    // from the constant here. The id must not be null, as strcmp reads it at once.
    const auto is = [id] (const char* candidate) { return std::strcmp (id, candidate) == 0; };

    if (is (CLAP_EXT_STATE))
        return implementsState() ? &ExtensionEntryPoints::state : nullptr;
    if (is (CLAP_EXT_RENDER))
        return implementsRender() ? &ExtensionEntryPoints::render : nullptr;
    // Two ids lead to the same table, so a host that knows the extension only by its compatibility
    // name is served as well.
    if (is (CLAP_EXT_TRACK_INFO) || is (CLAP_EXT_TRACK_INFO_COMPAT))
        return implementsTrackInfo() ? &ExtensionEntryPoints::trackInfo : nullptr;
    if (is (CLAP_EXT_LATENCY))
        return implementsLatency() ? &ExtensionEntryPoints::latency : nullptr;
    if (is (CLAP_EXT_AUDIO_PORTS))
        return implementsAudioPorts() ? &ExtensionEntryPoints::audioPorts : nullptr;
    if (is (CLAP_EXT_PARAMS))
        return implementsParams() ? &ExtensionEntryPoints::params : nullptr;
    if (is (CLAP_EXT_NOTE_PORTS))
        return implementsNotePorts() ? &ExtensionEntryPoints::notePorts : nullptr;
    if (is (CLAP_EXT_NOTE_NAME))
        return implementsNoteName() ? &ExtensionEntryPoints::noteName : nullptr;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return implementsTimerSupport() ? &ExtensionEntryPoints::timerSupport : nullptr;
    // This table is a private static member of Plugin, defined beside the gui functions; the
    // others live in ExtensionEntryPoints.
    if (is (CLAP_EXT_GUI))
        return implementsGui() ? &guiTable : nullptr;
    if (is (CLAP_EXT_TAIL))
        return implementsTail() ? &ExtensionEntryPoints::tail : nullptr;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return implementsPosixFdSupport() ? &ExtensionEntryPoints::posixFdSupport : nullptr;
    return nullptr;
}
} // namespace clap::helpers
