#pragma once

// CLAP 1.2.7 core: state streams, audio buffers and the process call, the plug-in descriptor and
// instance, the host, the plug-in factory and the module entry point. Hosts read these structs
// directly, so field order and types are the binary interface itself.

#include "clap/abi/ClapBase.h"
#include "clap/abi/ClapEvents.h"

extern "C" {

// Streams move possibly fewer bytes than asked: callers loop until done. read answers the bytes
// read, 0 at end of stream, -1 on error; write answers the bytes written or -1 on error.
typedef struct clap_istream
{
    void* ctx;
    int64_t (CLAP_ABI* read) (const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream
{
    void* ctx;
    int64_t (CLAP_ABI* write) (const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

// Exactly one of data32 / data64 is set, an array of channel_count channel pointers.
typedef struct clap_audio_buffer
{
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;       // to or from the audio interface
    uint64_t constant_mask; // bit i: channel i holds one value throughout (a hint; still filled)
} clap_audio_buffer_t;

// Everything reachable from here is valid only until process() returns.
typedef struct clap_process
{
    int64_t steady_time; // -1 when unknown
    uint32_t frames_count;
    const clap_event_transport_t* transport; // null for a free-running host
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;

typedef struct clap_plugin_descriptor
{
    clap_version_t clap_version;
    const char* id;   // mandatory, reverse-domain
    const char* name; // mandatory
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // ended by a null entry
} clap_plugin_descriptor_t;

typedef struct clap_plugin
{
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;

    bool (CLAP_ABI* init) (const struct clap_plugin* plugin);
    void (CLAP_ABI* destroy) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* activate) (const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
    void (CLAP_ABI* deactivate) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* start_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* stop_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* reset) (const struct clap_plugin* plugin);
    clap_process_status (CLAP_ABI* process) (const struct clap_plugin* plugin, const clap_process_t* process);
    const void* (CLAP_ABI* get_extension) (const struct clap_plugin* plugin, const char* id);
    void (CLAP_ABI* on_main_thread) (const struct clap_plugin* plugin);
} clap_plugin_t;

typedef struct clap_host
{
    clap_version_t clap_version;
    void* host_data;
    const char* name;    // mandatory
    const char* vendor;
    const char* url;
    const char* version; // mandatory

    const void* (CLAP_ABI* get_extension) (const struct clap_host* host, const char* extension_id);
    void (CLAP_ABI* request_restart) (const struct clap_host* host);
    void (CLAP_ABI* request_process) (const struct clap_host* host);
    void (CLAP_ABI* request_callback) (const struct clap_host* host);
} clap_host_t;

typedef struct clap_plugin_factory
{
    uint32_t (CLAP_ABI* get_plugin_count) (const struct clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (CLAP_ABI* get_plugin_descriptor) (const struct clap_plugin_factory* factory, uint32_t index);
    const clap_plugin_t* (CLAP_ABI* create_plugin) (const struct clap_plugin_factory* factory, const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

typedef struct clap_plugin_entry
{
    clap_version_t clap_version;
    bool (CLAP_ABI* init) (const char* plugin_path);
    void (CLAP_ABI* deinit) (void);
    const void* (CLAP_ABI* get_factory) (const char* factory_id);
} clap_plugin_entry_t;

// The module's single export, a data object the host reads by this exact name. Declared here so
// the one definition gets C linkage, default visibility and external linkage (a namespace-scope
// const object would otherwise be internal to its file).
CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;

} // extern "C"

inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;                 // output must be discarded
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;                  // the tail extension decides
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;                 // idle until an event or input change

// Factory ids a host may ask get_factory for.
inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";
inline constexpr char CLAP_PLUGIN_INVALIDATION_FACTORY_ID[] = "clap.plugin-invalidation-factory/1";
inline constexpr char CLAP_PLUGIN_STATE_CONVERTER_FACTORY_ID[] = "clap.plugin-state-converter-factory/1";

// Standard descriptor feature keywords (any other text is allowed too).
inline constexpr char CLAP_PLUGIN_FEATURE_INSTRUMENT[] = "instrument";
inline constexpr char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";
inline constexpr char CLAP_PLUGIN_FEATURE_NOTE_EFFECT[] = "note-effect";
inline constexpr char CLAP_PLUGIN_FEATURE_ANALYZER[] = "analyzer";
inline constexpr char CLAP_PLUGIN_FEATURE_SYNTHESIZER[] = "synthesizer";
inline constexpr char CLAP_PLUGIN_FEATURE_SAMPLER[] = "sampler";
inline constexpr char CLAP_PLUGIN_FEATURE_DRUM[] = "drum";
inline constexpr char CLAP_PLUGIN_FEATURE_MONO[] = "mono";
inline constexpr char CLAP_PLUGIN_FEATURE_STEREO[] = "stereo";

#if QUARLOW_CLAP_CHECK_64BIT_LAYOUT
QUARLOW_CLAP_ASSERT_SIZE (clap_istream_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_istream_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_istream_t, ctx, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_istream_t, read, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_ostream_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_ostream_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_ostream_t, ctx, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_ostream_t, write, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_audio_buffer_t, 32);
QUARLOW_CLAP_ASSERT_ALIGN (clap_audio_buffer_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_buffer_t, data32, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_buffer_t, data64, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_buffer_t, channel_count, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_buffer_t, latency, 20);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_buffer_t, constant_mask, 24);

QUARLOW_CLAP_ASSERT_SIZE (clap_process_t, 64);
QUARLOW_CLAP_ASSERT_ALIGN (clap_process_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, steady_time, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, frames_count, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, transport, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, audio_inputs, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, audio_outputs, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, audio_inputs_count, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, audio_outputs_count, 44);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, in_events, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_process_t, out_events, 56);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_descriptor_t, 88);
QUARLOW_CLAP_ASSERT_ALIGN (clap_plugin_descriptor_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, clap_version, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, id, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, name, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, vendor, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, url, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, manual_url, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, support_url, 56);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, version, 64);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, description, 72);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_descriptor_t, features, 80);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_t, 96);
QUARLOW_CLAP_ASSERT_ALIGN (clap_plugin_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, desc, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, plugin_data, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, init, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, destroy, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, activate, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, deactivate, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, start_processing, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, stop_processing, 56);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, reset, 64);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, process, 72);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, get_extension, 80);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_t, on_main_thread, 88);

QUARLOW_CLAP_ASSERT_SIZE (clap_host_t, 88);
QUARLOW_CLAP_ASSERT_ALIGN (clap_host_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, clap_version, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, host_data, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, name, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, vendor, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, url, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, version, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, get_extension, 56);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, request_restart, 64);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, request_process, 72);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_t, request_callback, 80);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_factory_t, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_factory_t, get_plugin_count, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_factory_t, get_plugin_descriptor, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_factory_t, create_plugin, 16);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_entry_t, 40);
QUARLOW_CLAP_ASSERT_ALIGN (clap_plugin_entry_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_entry_t, clap_version, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_entry_t, init, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_entry_t, deinit, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_entry_t, get_factory, 32);
#endif
