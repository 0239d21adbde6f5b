/*
 * Drives one plug-in instance through the calls of a CLAP host. Construction takes the instance
 * over and tells the test host which thread counts as the audio thread; init fetches the extension
 * tables, start brings the plug-in to processing, and process then renders block by block.
 * Processing calls go through the audio member's thread, while the others run on the caller's. The
 * order is the caller's duty: the extension pointers are null until init or fetchExtensions has
 * run, and flush and paramValue use params unchecked.
 */
#pragma once

#include "AudioThread.h"
#include "EventLists.h"
#include "TestHost.h"
#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapExtensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace quarlow::clap_test
{
inline constexpr char quarlowPluginId[] = "com.mavexe.quarlow";

// Two output channels the plug-in renders into, sized for the largest block of a test.
struct StereoOutput
{
    // The C buffer points at pointers, which in turn holds the raw addresses of the two vectors,
    // so neither vector may be resized afterwards. The vectors are declared first because pointers
    // is initialised from them.
    explicit StereoOutput (std::uint32_t maxFrames = 8192)
        : left (maxFrames, std::nanf ("")), right (maxFrames, std::nanf ("")), pointers { left.data(), right.data() }
    {
        buffer.data32 = pointers;
        buffer.channel_count = 2;
    }

    std::vector<float> left, right;
    float* pointers[2];
    clap_audio_buffer_t buffer {};
};

// One plug-in instance as a host holds it: the plug-in record, its extension tables, and the
// calls a host makes, each on the thread CLAP assigns to it.
class PluginUnderTest
{
public:
    PluginUnderTest (const clap_plugin_factory_t& factory, TestHost& testHost, const char* id = quarlowPluginId)
        : PluginUnderTest (factory.create_plugin (&factory, testHost.host(), id), testHost)
    {
    }

    PluginUnderTest (const clap_plugin_t* created, TestHost& testHost) : plugin (created), host (testHost)
    {
        // A throw here skips the destructor, as the object was never completed, so destroy is not
        // called on null.
        if (plugin == nullptr)
            throw std::runtime_error ("the factory created no plug-in");
        // The audio member is already constructed when this body runs, so its thread id is
        // available.
        host.setAudioThread (audio.id());
    }

    // The members outlive this body, so the audio thread still exists while the plug-in is being
    // destroyed.
    ~PluginUnderTest()
    {
        if (plugin != nullptr)
            plugin->destroy (plugin);
    }

    PluginUnderTest (const PluginUnderTest&) = delete;
    PluginUnderTest& operator= (const PluginUnderTest&) = delete;

    bool init()
    {
        const bool ok = plugin->init (plugin);
        // One success is remembered even if a later init fails, and start() then does not call
        // init again.
        initialised = initialised || ok;
        fetchExtensions();
        return ok;
    }

    // CLAP lets a plug-in answer null for an extension it does not offer, so a test checks a
    // pointer before calling through it.
    void fetchExtensions()
    {
        params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        audioPorts = extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
        notePorts = extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS);
        latency = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
        tail = extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);
        render = extension<clap_plugin_render_t> (CLAP_EXT_RENDER);
        noteName = extension<clap_plugin_note_name_t> (CLAP_EXT_NOTE_NAME);
        trackInfo = extension<clap_plugin_track_info_t> (CLAP_EXT_TRACK_INFO);
    }

    template <typename Table>
    const Table* extension (const char* id) const
    {
        return static_cast<const Table*> (plugin->get_extension (plugin, id));
    }

    bool activate (double rate, std::uint32_t minFrames = 1, std::uint32_t maxFrames = 4096)
    {
        return plugin->activate (plugin, rate, minFrames, maxFrames);
    }
    void deactivate() { plugin->deactivate (plugin); }

    bool startProcessing()
    {
        bool ok = false;
        // The result is read as soon as run returns, so this relies on run waiting until the call
        // has finished.
        audio.run ([&] { ok = plugin->start_processing (plugin); });
        return ok;
    }
    void stopProcessing()
    {
        audio.run ([&] { plugin->stop_processing (plugin); });
    }
    void reset()
    {
        audio.run ([&] { plugin->reset (plugin); });
    }

    // Activates and starts processing, as a host does before the first block.
    void start (double rate = 48000.0, std::uint32_t maxFrames = 4096)
    {
        // Each step runs only if the one before it succeeded, and init is skipped when a test has
        // already done it. The smallest block is fixed at 1 frame, so later blocks may have any
        // length up to maxFrames.
        if ((! initialised && ! init()) || ! activate (rate, 1, maxFrames) || ! startProcessing())
            throw std::runtime_error ("the plug-in did not start");
    }

    // One block on the audio thread. The output is filled with NaN first, so that a sample the
    // plug-in did not write shows up.
    clap_process_status process (StereoOutput& output, std::uint32_t frames, const InputEvents* in = nullptr,
                                 OutputEvents* out = nullptr, const clap_event_transport_t* transport = nullptr)
    {
        // The starting value makes a block that never reached the plug-in count as an error.
        clap_process_status status = CLAP_PROCESS_ERROR;
        audio.run ([&] { status = processHere (output, frames, in, out, transport); });
        return status;
    }

    // The same call on the calling thread, for tests that run their own audio thread.
    clap_process_status processHere (StereoOutput& output, std::uint32_t frames, const InputEvents* in = nullptr,
                                     OutputEvents* out = nullptr, const clap_event_transport_t* transport = nullptr)
    {
        // Only the first frames samples are filled, so frames must not exceed the size the output
        // was made with, and samples beyond it keep their old content.
        std::fill (output.left.begin(), output.left.begin() + frames, std::nanf (""));
        std::fill (output.right.begin(), output.right.begin() + frames, std::nanf (""));
        // Zero initialisation leaves the block without audio inputs; only the output is set below.
        clap_process_t data {};
        data.steady_time = steadyTime;
        data.frames_count = frames;
        data.transport = transport;
        data.audio_outputs = &output.buffer;
        data.audio_outputs_count = 1;
        // CLAP expects both event lists to be present, so a null argument is replaced by a list
        // without events and by one that refuses each push.
        data.in_events = in != nullptr ? in->get() : emptyIn.get();
        data.out_events = out != nullptr ? out->get() : discardOut.get();
        // The block already holds its start time, so this prepares the next one: two blocks of 512
        // frames are sent with 0 and 512.
        steadyTime += frames;
        return plugin->process (plugin, &data);
    }

    void flush (const InputEvents* in, OutputEvents* out, bool onAudioThread)
    {
        const auto call = [&] { params->flush (plugin, in != nullptr ? in->get() : emptyIn.get(), out != nullptr ? out->get() : discardOut.get()); };
        if (onAudioThread)
            audio.run (call);
        else
            call();
    }

    double paramValue (clap_id id) const
    {
        // If the plug-in reports success without writing a value, the NaN remains and fails any
        // equality check in the test.
        double value = std::nan ("");
        if (! params->get_value (plugin, id, &value))
            throw std::runtime_error ("get_value refused");
        return value;
    }

    const clap_plugin_t* plugin;
    TestHost& host;
    AudioThread audio;

    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_note_ports_t* notePorts = nullptr;
    const clap_plugin_latency_t* latency = nullptr;
    const clap_plugin_tail_t* tail = nullptr;
    const clap_plugin_render_t* render = nullptr;
    const clap_plugin_note_name_t* noteName = nullptr;
    const clap_plugin_track_info_t* trackInfo = nullptr;

private:
    bool initialised = false;
    InputEvents emptyIn;
    // A limit of 0 reserves no slots, so each instance avoids the large default room.
    OutputEvents discardOut { 0 };
    std::int64_t steadyTime = 0;
};
} // namespace quarlow::clap_test
