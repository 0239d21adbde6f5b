/*
 * Hosts an LV2 synth through lilv on a single thread. Loading finds the plug-in by URI,
 * instantiates it with URID mapping and a work scheduler, and connects its ports to buffers held
 * in the State. Each block then writes its notes into the MIDI atom buffer, points the first two
 * audio outputs at the caller's arrays, runs the plug-in and finally carries out the work it
 * scheduled. The plug-in keeps raw pointers into the State, so that object must stay where it is
 * and its buffers must not be resized while the instance lives.
 */
#include "Lv2Instrument.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace quarlow::bench
{
namespace
{
// One world for the program: it reads every installed bundle's description once.
LilvWorld* world()
{
    // Made on first use and kept until the program ends, since the plug-in descriptions that the
    // instances refer to belong to it.
    static LilvWorld* const shared = []
    {
        auto* w = lilv_world_new();
        lilv_world_load_all (w);
        return w;
    }();
    return shared;
}

// Size of each atom buffer, header included. A three-byte MIDI event takes 24 bytes once padded,
// so 682 of them fit in one block.
constexpr std::size_t atomBufferBytes = 16384;
} // namespace

// What the plug-in can reach through pointers: the features carry this object's address, and the
// ports point into its vectors. It is held by unique_ptr, so passing ownership on does not move
// it.
struct Lv2Instrument::State
{
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;

    // URIDs: numbered in the order asked for, from 1.
    std::map<std::string, LV2_URID> urids;
    LV2_URID_Map map { this, &State::mapUri };
    LV2_Feature mapFeature { LV2_URID__map, &map };

    // The worker runs its jobs after the block that scheduled them, on the same thread, as an
    // offline host may.
    LV2_Worker_Schedule schedule { this, &State::scheduleWork };
    LV2_Feature scheduleFeature { LV2_WORKER__schedule, &schedule };
    const LV2_Worker_Interface* worker = nullptr;
    // Jobs wait here from the plug-in to its worker, and responses from the worker back to the
    // plug-in.
    std::vector<std::vector<std::uint8_t>> jobs, responses;

    std::vector<float> controlValues;
    std::vector<float> silence;
    std::vector<std::uint64_t> midiIn, notifyOut; // 64-bit words keep the atoms aligned
    std::vector<std::uint32_t> audioOutputs;
    // UINT32_MAX stands for a port not found, since 0 is a valid port index.
    std::uint32_t midiPort = UINT32_MAX, notifyPort = UINT32_MAX;
    LV2_URID sequenceType = 0, chunkType = 0, midiEventType = 0;

    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<State*> (handle)->urids;
        // The new number is worked out before the insertion, so the first URI gets 1, and 0 is
        // never handed out, as LV2 reserves it. A URI seen before keeps its old number, because
        // emplace leaves an existing entry alone.
        const auto [it, added] = ids.emplace (uri, static_cast<LV2_URID> (ids.size() + 1));
        return it->second;
    }

    static LV2_Worker_Status scheduleWork (LV2_Worker_Schedule_Handle handle, std::uint32_t size, const void* data)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        // The bytes are copied, because the plug-in's data need not outlive this call and the job
        // runs later.
        static_cast<State*> (handle)->jobs.emplace_back (bytes, bytes + size);
        return LV2_WORKER_SUCCESS;
    }

    static LV2_Worker_Status respond (LV2_Worker_Respond_Handle handle, std::uint32_t size, const void* data)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        static_cast<State*> (handle)->responses.emplace_back (bytes, bytes + size);
        return LV2_WORKER_SUCCESS;
    }

    // Runs after the plug-in's block, within process(), so the work counts towards the time
    // measured for that block. Jobs scheduled during instantiation wait for the first block.
    void runWorker()
    {
        if (worker == nullptr)
            return;
        auto handle = lilv_instance_get_handle (instance);
        while (! jobs.empty())
        {
            // The jobs are moved out first: a response may schedule more work, which would
            // otherwise grow the list being walked. The outer loop goes on until no new jobs
            // appear.
            auto pending = std::move (jobs);
            jobs.clear();
            for (auto& job : pending)
                worker->work (handle, &State::respond, this, static_cast<std::uint32_t> (job.size()), job.data());
            for (auto& response : responses)
                worker->work_response (handle, static_cast<std::uint32_t> (response.size()), response.data());
            responses.clear();
        }
        // Called after each block, also when there were no jobs; the function is optional in the
        // worker interface.
        if (worker->end_run != nullptr)
            worker->end_run (handle);
    }
};

std::unique_ptr<Lv2Instrument> Lv2Instrument::load (const std::string& uri, double sampleRate, int maxBlockSize, std::string& error)
{
    auto* w = world();
    auto* uriNode = lilv_new_uri (w, uri.c_str());
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (w), uriNode);
    lilv_node_free (uriNode);
    if (plugin == nullptr)
    {
        error = "no LV2 plug-in " + uri;
        return nullptr;
    }

    auto state = std::make_unique<State>();
    state->plugin = plugin;
    state->sequenceType = State::mapUri (state.get(), LV2_ATOM__Sequence);
    state->chunkType = State::mapUri (state.get(), LV2_ATOM__Chunk);
    state->midiEventType = State::mapUri (state.get(), LV2_MIDI__MidiEvent);

    const LV2_Feature* features[] = { &state->mapFeature, &state->scheduleFeature, nullptr };
    // The features need only be in place by now, but they point into the State, so it was
    // allocated before this call.
    state->instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (state->instance == nullptr)
    {
        error = "could not instantiate " + uri;
        return nullptr;
    }
    // Null for a plug-in without a worker, in which case runWorker does nothing.
    state->worker = static_cast<const LV2_Worker_Interface*> (lilv_instance_get_extension_data (state->instance, LV2_WORKER__interface));

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // NAN marks the ports for which lilv finds no default; these start at 0 below.
    std::vector<float> defaults (numPorts, NAN);
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
    // These vectors get their final size before any port is connected, since growing them later
    // would leave the plug-in with stale pointers.
    state->controlValues.assign (numPorts, 0.0f);
    state->silence.assign ((std::size_t) maxBlockSize, 0.0f);
    state->midiIn.assign (atomBufferBytes / 8, 0);
    state->notifyOut.assign (atomBufferBytes / 8, 0);

    auto* audioPort = lilv_new_uri (w, LV2_CORE__AudioPort);
    auto* controlPort = lilv_new_uri (w, LV2_CORE__ControlPort);
    auto* atomPort = lilv_new_uri (w, LV2_ATOM__AtomPort);
    auto* inputPort = lilv_new_uri (w, LV2_CORE__InputPort);
    for (std::uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const bool input = lilv_port_is_a (plugin, port, inputPort);
        if (lilv_port_is_a (plugin, port, controlPort))
        {
            state->controlValues[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (state->instance, index, &state->controlValues[index]);
        }
        else if (lilv_port_is_a (plugin, port, audioPort))
        {
            if (input)
                lilv_instance_connect_port (state->instance, index, state->silence.data());
            else
                state->audioOutputs.push_back (index);
        }
        else if (lilv_port_is_a (plugin, port, atomPort))
        {
            if (input && state->midiPort == UINT32_MAX)
                state->midiPort = index;
            else if (! input && state->notifyPort == UINT32_MAX)
                state->notifyPort = index;
            // Atom inputs share one buffer and atom outputs another; the first of each kind is the
            // one recorded.
            lilv_instance_connect_port (state->instance, index, input ? state->midiIn.data() : state->notifyOut.data());
        }
        else
        {
            lilv_instance_connect_port (state->instance, index, nullptr);
        }
    }
    lilv_node_free (audioPort);
    lilv_node_free (controlPort);
    lilv_node_free (atomPort);
    lilv_node_free (inputPort);

    // The State does not free the instance itself, so this way out has to. The instance has not
    // been activated yet and needs no deactivation.
    if (state->midiPort == UINT32_MAX || state->audioOutputs.size() < 2)
    {
        error = uri + " has no MIDI input or no stereo output";
        lilv_instance_free (state->instance);
        return nullptr;
    }

    lilv_instance_activate (state->instance);
    auto* nameNode = lilv_plugin_get_name (plugin);
    std::string label = lilv_node_as_string (nameNode);
    lilv_node_free (nameNode);
    return std::unique_ptr<Lv2Instrument> (new Lv2Instrument (std::move (state), label + " (LV2)"));
}

Lv2Instrument::Lv2Instrument (std::unique_ptr<State> s, std::string name) : state (std::move (s)), label (std::move (name)) {}

Lv2Instrument::~Lv2Instrument()
{
    lilv_instance_deactivate (state->instance);
    lilv_instance_free (state->instance);
}

// Expects events in order of offset and no more samples than the block size given to load, which
// is the length of the silent input.
void Lv2Instrument::process (const std::vector<NoteEvent>& events, float* left, float* right, int numSamples)
{
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (state->midiIn.data());
    sequence->atom.type = state->sequenceType;
    // An empty sequence is just its body header. Resetting the size each block drops the last
    // block's events, and each append then adds to it.
    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
    sequence->body.unit = 0;
    sequence->body.pad = 0;
    for (const auto& e : events)
    {
        struct
        {
            // The message bytes follow the event header directly, as the append expects when it
            // copies header and body in one piece.
            LV2_Atom_Event event;
            std::uint8_t message[3];
        } midi {};
        midi.event.time.frames = e.offset;
        midi.event.body.type = state->midiEventType;
        midi.event.body.size = 3;
        midi.message[0] = static_cast<std::uint8_t> (e.velocity > 0 ? 0x90 : 0x80);
        midi.message[1] = static_cast<std::uint8_t> (e.note);
        midi.message[2] = static_cast<std::uint8_t> (e.velocity);
        // The capacity leaves out the atom header, because the atom's size field does not count it
        // either.
        lv2_atom_sequence_append_event (sequence, atomBufferBytes - sizeof (LV2_Atom), &midi.event);
    }

    if (state->notifyPort != UINT32_MAX)
    {
        auto* notify = reinterpret_cast<LV2_Atom*> (state->notifyOut.data());
        notify->type = state->chunkType;
        // The plug-in reads the room it has from this size and then overwrites it with what it
        // wrote, so it is set again before every run.
        notify->size = atomBufferBytes - sizeof (LV2_Atom);
    }
    lilv_instance_connect_port (state->instance, state->audioOutputs[0], left);
    lilv_instance_connect_port (state->instance, state->audioOutputs[1], right);
    lilv_instance_run (state->instance, static_cast<std::uint32_t> (numSamples));
    state->runWorker();
}
} // namespace quarlow::bench
