/*
 * Declares the function tables, the data structs and the constants through which a host and a
 * plug-in offer each other optional features. Most features come in two halves: a plug-in table
 * that the host calls and a host table that the plug-in calls, each function taking the table
 * owner's object as its first argument. Data structs are filled in by the callee through a
 * pointer, or handed over as const input. As with the events, order, widths and values are fixed
 * by the binary contract, and the checks at the end make the build fail on a 64-bit target if a
 * layout shifts.
 */
#pragma once

// CLAP 1.2.7 extensions. Each party asks the other's get_extension with an id (exact,
// case-sensitive) and receives a constant table of function pointers owned by the answerer, or
// null. Where an extension still has a "compat" id (its draft name), the same table is meant:
// a plug-in answers both, a host tries the stable id first.

#include "clap/abi/ClapBase.h"
#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapEvents.h"

// ---- extension ids covered below ----------------------------------------------------------
inline constexpr char CLAP_EXT_LOG[] = "clap.log";
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";
inline constexpr char CLAP_EXT_RENDER[] = "clap.render";
inline constexpr char CLAP_EXT_STATE[] = "clap.state";
inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";
inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";
inline constexpr char CLAP_EXT_NOTE_NAME[] = "clap.note-name";
// The number after the slash is part of the id. Since ids are compared in full, "clap.track-info"
// without it names nothing.
inline constexpr char CLAP_EXT_TRACK_INFO[] = "clap.track-info/1";
inline constexpr char CLAP_EXT_TRACK_INFO_COMPAT[] = "clap.track-info.draft/1";
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_EXT_CONTEXT_MENU[] = "clap.context-menu/1";
// The draft ends in 0 while the stable id ends in 1, so a compat id can't be worked out from the
// stable one and has to be spelled out.
inline constexpr char CLAP_EXT_CONTEXT_MENU_COMPAT[] = "clap.context-menu.draft/0";
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

// ---- ids of other extensions, declared only so they can be recognised (and refused) ---------
inline constexpr char CLAP_EXT_STATE_CONTEXT[] = "clap.state-context/2";
inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
inline constexpr char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";
inline constexpr char CLAP_EXT_AUDIO_PORTS_ACTIVATION[] = "clap.audio-ports-activation/2";
// Draft ids follow no single pattern: this one has "/draft-2", the preset-load one ".draft/2" and
// the configurable-audio-ports one ".draft1". Keep each string exactly as it is.
inline constexpr char CLAP_EXT_AUDIO_PORTS_ACTIVATION_COMPAT[] = "clap.audio-ports-activation/draft-2";
inline constexpr char CLAP_EXT_AUDIO_PORTS_CONFIG[] = "clap.audio-ports-config";
inline constexpr char CLAP_EXT_AUDIO_PORTS_CONFIG_INFO[] = "clap.audio-ports-config-info/1";
inline constexpr char CLAP_EXT_AUDIO_PORTS_CONFIG_INFO_COMPAT[] = "clap.audio-ports-config-info/draft-0";
inline constexpr char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS[] = "clap.configurable-audio-ports/1";
inline constexpr char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT[] = "clap.configurable-audio-ports.draft1";
inline constexpr char CLAP_EXT_SURROUND[] = "clap.surround/4";
inline constexpr char CLAP_EXT_SURROUND_COMPAT[] = "clap.surround.draft/4";
inline constexpr char CLAP_EXT_AMBISONIC[] = "clap.ambisonic/3";
inline constexpr char CLAP_EXT_AMBISONIC_COMPAT[] = "clap.ambisonic.draft/3";
inline constexpr char CLAP_EXT_PARAM_INDICATION[] = "clap.param-indication/4";
inline constexpr char CLAP_EXT_PARAM_INDICATION_COMPAT[] = "clap.param-indication.draft/4";
inline constexpr char CLAP_EXT_REMOTE_CONTROLS[] = "clap.remote-controls/2";
inline constexpr char CLAP_EXT_REMOTE_CONTROLS_COMPAT[] = "clap.remote-controls.draft/2";
inline constexpr char CLAP_EXT_THREAD_POOL[] = "clap.thread-pool";
inline constexpr char CLAP_EXT_VOICE_INFO[] = "clap.voice-info";
inline constexpr char CLAP_EXT_EVENT_REGISTRY[] = "clap.event-registry";
inline constexpr char CLAP_EXT_RESOURCE_DIRECTORY[] = "clap.resource-directory/1";

extern "C" {

// ---- log ---------------------------------------------------------------------------------
typedef struct clap_host_log
{
    void (CLAP_ABI* log) (const clap_host_t* host, clap_log_severity severity, const char* msg); // thread-safe
} clap_host_log_t;

// ---- thread-check ------------------------------------------------------------------------
typedef struct clap_host_thread_check
{
    // Both queries are about the calling thread. They let a plug-in check the threading rules of
    // the other calls, such as request_flush, which must stay off the audio thread.
    bool (CLAP_ABI* is_main_thread) (const clap_host_t* host);
    bool (CLAP_ABI* is_audio_thread) (const clap_host_t* host);
} clap_host_thread_check_t;

// ---- latency (samples; changes only inside activate) --------------------------------------
typedef struct clap_plugin_latency
{
    uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
} clap_plugin_latency_t;

// The plug-in's notice that the number returned by clap_plugin_latency.get is no longer current.
// It carries no value, so the host has to call get again.
typedef struct clap_host_latency
{
    void (CLAP_ABI* changed) (const clap_host_t* host);
} clap_host_latency_t;

// ---- tail (samples; >= INT32_MAX means infinite) ------------------------------------------
typedef struct clap_plugin_tail
{
    // How long output goes on after the input has fallen silent. At 48000 Hz, a two-second reverb
    // tail is 96000. Compare with >= INT32_MAX rather than ==, because larger unsigned values mean
    // infinite too.
    uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
} clap_plugin_tail_t;

typedef struct clap_host_tail
{
    void (CLAP_ABI* changed) (const clap_host_t* host);
} clap_host_tail_t;

// ---- render ------------------------------------------------------------------------------
typedef struct clap_plugin_render
{
    // True means that the plug-in can't run faster or slower than real time, for instance because
    // it drives hardware, so offline rendering doesn't suit it.
    bool (CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);
    // Takes one of the CLAP_RENDER_* modes; false means the mode was not applied.
    bool (CLAP_ABI* set) (const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

// ---- state -------------------------------------------------------------------------------
typedef struct clap_plugin_state
{
    // The plug-in writes its state in a format of its own, which the host stores as opaque bytes.
    // One write may take fewer bytes than offered, so loop until all of them are gone.
    bool (CLAP_ABI* save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    // Reads back what save wrote, possibly in an older session, so the format has to stay
    // readable. A single read may deliver fewer bytes than asked for, and false reports that the
    // state could not be restored.
    bool (CLAP_ABI* load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state
{
    // Tells the host that the state now differs from what was last saved, so that the project
    // counts as modified.
    void (CLAP_ABI* mark_dirty) (const clap_host_t* host);
} clap_host_state_t;

// ---- params ------------------------------------------------------------------------------
typedef struct clap_param_info
{
    // Automation and saved projects refer to the parameter by this id, while the index passed to
    // get_info is just a position in the list and may change between sessions.
    clap_id id; // stable for ever
    clap_param_info_flags flags;
    // The plug-in's own pointer, which the host hands back in parameter events so that the plug-in
    // can skip the lookup by id.
    void* cookie;
    // A fixed buffer inside the struct, as is module, so the text is copied in and must fit with
    // its terminating null. The layout checks below put them at 256 and 1024 bytes.
    char name[CLAP_NAME_SIZE];   // display name without the module path
    char module[CLAP_PATH_SIZE]; // '/'-separated, may be empty
    double min_value;
    double max_value;
    double default_value;
} clap_param_info_t;

// The host enumerates by index through count and get_info, then uses the ids it found there for
// the other calls. Index and id are both 32-bit integers, so mixing them up compiles.
typedef struct clap_plugin_params
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get_info) (const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
    bool (CLAP_ABI* get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    // Writes at most out_buffer_capacity bytes, terminating null included. The value is passed in,
    // so the host can ask for the text of a value the parameter doesn't currently have.
    bool (CLAP_ABI* value_to_text) (const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer, uint32_t out_buffer_capacity);
    // The reverse of value_to_text. Text that can't be parsed is reported by false, in which case
    // out_value is not to be used.
    bool (CLAP_ABI* text_to_value) (const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text, double* out_value);
    // Exchanges parameter events when there is no process call to carry them, with the same list
    // types as process. It must not overlap with process, as both change the same parameters.
    void (CLAP_ABI* flush) (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
} clap_plugin_params_t;

typedef struct clap_host_params
{
    // The flags are a bit set of CLAP_PARAM_RESCAN_*, so one call can announce several changes: 1
    // | 2 = 3 covers values and text.
    void (CLAP_ABI* rescan) (const clap_host_t* host, clap_param_rescan_flags rescan_flags);
    void (CLAP_ABI* clear) (const clap_host_t* host, clap_id param_id, clap_param_clear_flags clear_flags);
    // Asks the host to arrange a flush or a process call soon, so that parameter changes made in
    // the plug-in reach the host even while no audio is running.
    void (CLAP_ABI* request_flush) (const clap_host_t* host); // never from the audio thread
} clap_host_params_t;

// ---- audio-ports -------------------------------------------------------------------------
typedef struct clap_audio_port_info
{
    // Identifies the port independently of the index it was queried with. in_place_pair refers to
    // this id, not to an index.
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type; // null or "" means unspecified
    // The id of the port in the opposite direction with which this one can share a buffer, so that
    // input is overwritten by output.
    clap_id in_place_pair; // or CLAP_INVALID_ID
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports
{
    // Inputs and outputs are two separate lists selected by is_input. With one input and two
    // outputs, index 1 is valid only when is_input is false.
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

// ---- note-ports --------------------------------------------------------------------------
typedef struct clap_note_port_info
{
    clap_id id;
    uint32_t supported_dialects; // bit set of CLAP_NOTE_DIALECT_*
    // Exactly one bit, which must also be set in supported_dialects. With support for 1 | 2 = 3,
    // this can be 1 or 2 but not 3.
    uint32_t preferred_dialect;  // one of the supported ones
    char name[CLAP_NAME_SIZE];
} clap_note_port_info_t;

// Works like the audio port table: call count for a direction, then get for each index below it in
// the same direction.
typedef struct clap_plugin_note_ports
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
} clap_plugin_note_ports_t;

// ---- note-name ---------------------------------------------------------------------------
typedef struct clap_note_name
{
    // The text shown for the notes matched by the three fields below. For example, port -1, key
    // 36, channel 9 names key 36 on channel 9 of every port.
    char name[CLAP_NAME_SIZE];
    int16_t port;    // -1: every port
    int16_t key;     // -1: every key
    int16_t channel; // -1: every channel
} clap_note_name_t;

typedef struct clap_plugin_note_name
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, clap_note_name_t* note_name);
} clap_plugin_note_name_t;

// Carries no list of changes; the host reads all names again through count and get.
typedef struct clap_host_note_name
{
    void (CLAP_ABI* changed) (const clap_host_t* host);
} clap_host_note_name_t;

// ---- track-info --------------------------------------------------------------------------
typedef struct clap_color
{
    // Four single bytes in this order, so the struct reads the same on any byte order. It is not a
    // packed 32-bit colour, and alpha comes first.
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} clap_color_t;

// Fields whose CLAP_TRACK_INFO_HAS_* flag is absent carry nothing.
typedef struct clap_track_info
{
    // 64 bits wide, unlike most flag fields here, and matched by the uint64_t type of the
    // CLAP_TRACK_INFO_* constants. Check it before reading a field below.
    uint64_t flags;
    char name[CLAP_NAME_SIZE];
    clap_color_t color;
    int32_t audio_channel_count;
    const char* audio_port_type;
} clap_track_info_t;

// Only a notification. The plug-in answers by calling get in clap_host_track_info to fetch the new
// name, colour and channel data.
typedef struct clap_plugin_track_info
{
    void (CLAP_ABI* changed) (const clap_plugin_t* plugin);
} clap_plugin_track_info_t;

typedef struct clap_host_track_info
{
    bool (CLAP_ABI* get) (const clap_host_t* host, clap_track_info_t* info);
} clap_host_track_info_t;

// ---- timer-support -----------------------------------------------------------------------
typedef struct clap_plugin_timer_support
{
    // timer_id is the one that register_timer wrote, so a plug-in with several timers can tell
    // which one has fired.
    void (CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support
{
    // On success the host chooses the id and writes it to timer_id. Keep it, because
    // unregister_timer needs it. The period is a request, not a guarantee of precise timing.
    bool (CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

// ---- posix-fd-support -------------------------------------------------------------------
// The host watches file descriptors for the plug-in and calls on_fd on its main thread when one
// is ready; flags are a bit set of CLAP_POSIX_FD_*.
typedef uint32_t clap_posix_fd_flags_t;

// The plug-in half: the callback names both the descriptor and the conditions that are ready,
// since one function serves all the descriptors the plug-in has registered.
typedef struct clap_plugin_posix_fd_support
{
    void (CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags); // main
} clap_plugin_posix_fd_support_t;

typedef struct clap_host_posix_fd_support
{
    bool (CLAP_ABI* register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);   // main
    bool (CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);     // main
    // Takes the descriptor alone, as it drops the whole registration. Unregister before closing,
    // since the system may reuse the number for an unrelated file.
    bool (CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);                             // main
} clap_host_posix_fd_support_t;

// ---- gui ---------------------------------------------------------------------------------
// Read the union member that matches `api`.
typedef struct clap_window
{
    const char* api;
    // The members share the same storage, and only api says which one was written. As the union is
    // anonymous, its members are reached directly, as in window->win32.
    union
    {
        clap_nsview cocoa;
        clap_xwnd x11;
        clap_hwnd win32;
        // For a window system without a member of its own above.
        void* ptr;
    };
} clap_window_t;

// What the host may do while the user drags the window edge. The first two flags free each axis
// separately.
typedef struct clap_gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    // This and the height form a ratio, not a size: 16 and 9 allow 1600 by 900 as well as 800 by
    // 450. It matters only if preserve_aspect_ratio is true.
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

// The host drives the window's life through this table: it checks for a supported API, calls
// create, sets scale and size, attaches the window with set_parent or set_transient, then uses
// show and hide, and finally destroy. The calls after create need the window that create made.
typedef struct clap_plugin_gui
{
    bool (CLAP_ABI* is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    // The plug-in stores the address of a CLAP_WINDOW_API_* string in *api; nothing is copied, so
    // the string has to outlive the call. This is only a preference, and the host may pass another
    // API to create.
    bool (CLAP_ABI* get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    // is_floating decides what follows: false means embedding through set_parent, true means a
    // window of the plug-in's own that set_transient keeps above the host's. Creating doesn't show
    // it yet.
    bool (CLAP_ABI* create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (CLAP_ABI* destroy) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* set_scale) (const clap_plugin_t* plugin, double scale);
    bool (CLAP_ABI* get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* can_resize) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // width and height go both ways: the host passes a size it would like, and the plug-in
    // replaces it with the nearest one it can take. With a fixed 2:1 ratio, 1000 by 600 might come
    // back as 1000 by 500. The window isn't resized until set_size.
    bool (CLAP_ABI* adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (CLAP_ABI* set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (CLAP_ABI* set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (CLAP_ABI* suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (CLAP_ABI* show) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* hide) (const clap_plugin_t* plugin);
} clap_plugin_gui_t;

// The plug-in's requests and notices about its window. The request functions return whether the
// host accepts, so the plug-in can't assume that the change has been made.
typedef struct clap_host_gui
{
    void (CLAP_ABI* resize_hints_changed) (const clap_host_t* host);
    bool (CLAP_ABI* request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
    bool (CLAP_ABI* request_show) (const clap_host_t* host);
    bool (CLAP_ABI* request_hide) (const clap_host_t* host);
    // Reports that a floating window was closed or that the connection to it was lost. If
    // was_destroyed is true, the host still has to call destroy so that the plug-in's side is
    // cleaned up.
    void (CLAP_ABI* closed) (const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

// ---- context-menu ------------------------------------------------------------------------
// A null target pointer means the global context.
typedef struct clap_context_menu_target
{
    uint32_t kind;
    // Read only when kind says parameter; the global kind has no id to give.
    clap_id id; // the parameter id for CLAP_CONTEXT_MENU_TARGET_KIND_PARAM
} clap_context_menu_target_t;

// A plain clickable item. action_id is what comes back through perform when the user picks it, so
// it must be unique among the items added by the same party.
typedef struct clap_context_menu_entry
{
    const char* label;
    bool is_enabled;
    clap_id action_id;
} clap_context_menu_entry_t;

typedef struct clap_context_menu_check_entry
{
    const char* label;
    bool is_enabled;
    // The state to draw. Choosing the item doesn't change it; perform does the work, and the next
    // populate reports the new state.
    bool is_checked;
    clap_id action_id;
} clap_context_menu_check_entry_t;

// Opens a submenu: the items added after it land inside until an END_SUBMENU item closes it, so
// each begin needs its end. It has no action_id, since opening it performs nothing.
typedef struct clap_context_menu_submenu
{
    const char* label;
    bool is_enabled;
} clap_context_menu_submenu_t;

typedef struct clap_context_menu_item_title
{
    const char* title;
    bool is_enabled;
} clap_context_menu_item_title_t;

// Used only on the thread that handed it over.
typedef struct clap_context_menu_builder
{
    // Owned by the side that built the menu. The other side passes the builder pointer back to the
    // functions and doesn't touch this field.
    void* ctx;
    // item_data is untyped, and item_kind alone decides which struct the receiver reads from it,
    // so a mismatched pair goes unnoticed by the compiler. Separator and end of submenu take null.
    bool (CLAP_ABI* add_item) (const struct clap_context_menu_builder* builder, clap_context_menu_item_kind_t item_kind, const void* item_data);
    // Ask this before adding a kind that the menu might not be able to show, such as a submenu, so
    // that the items meant for it can be placed elsewhere.
    bool (CLAP_ABI* supports) (const struct clap_context_menu_builder* builder, clap_context_menu_item_kind_t item_kind);
} clap_context_menu_builder_t;

// Used when the host shows the menu: populate adds the plug-in's items to the host's builder, and
// perform runs the one that was picked. The same target goes to both, because an action may depend
// on it.
typedef struct clap_plugin_context_menu
{
    bool (CLAP_ABI* populate) (const clap_plugin_t* plugin, const clap_context_menu_target_t* target, const clap_context_menu_builder_t* builder);
    bool (CLAP_ABI* perform) (const clap_plugin_t* plugin, const clap_context_menu_target_t* target, clap_id action_id);
} clap_plugin_context_menu_t;

// The opposite direction: the plug-in builds the menu and has the host add its items, or lets the
// host show the whole menu through popup.
typedef struct clap_host_context_menu
{
    bool (CLAP_ABI* populate) (const clap_host_t* host, const clap_context_menu_target_t* target, const clap_context_menu_builder_t* builder);
    bool (CLAP_ABI* perform) (const clap_host_t* host, const clap_context_menu_target_t* target, clap_id action_id);
    bool (CLAP_ABI* can_popup) (const clap_host_t* host);
    // Check can_popup first, as not every host can show a menu on the plug-in's behalf.
    bool (CLAP_ABI* popup) (const clap_host_t* host, const clap_context_menu_target_t* target, int32_t screen_index, int32_t x, int32_t y);
} clap_host_context_menu_t;

} // extern "C"

// ---- constants ---------------------------------------------------------------------------
inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;   // the host misused the plug-in
inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6; // the plug-in misused the host

inline constexpr clap_plugin_render_mode CLAP_RENDER_REALTIME = 0; // default
// Time limits don't apply in this mode, so a plug-in may pick slower algorithms of higher quality.
inline constexpr clap_plugin_render_mode CLAP_RENDER_OFFLINE = 1;

// Each of these flags is its own bit and they are combined with |. A stepped parameter that can be
// automated has 1 | 32 = 33.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_STEPPED = 1;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_PERIODIC = 2;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_HIDDEN = 4;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_READONLY = 8;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_BYPASS = 16;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE = 32;
// This and the three flags after it add finer targets to plain automation. They match the note_id,
// key, channel and port_index fields of a parameter value event.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 64;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 128;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 256;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 512;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE = 1024;
// The same four targets as for automation, applied to parameter modulation events.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 2048;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_KEY = 4096;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 8192;
inline constexpr clap_param_info_flags CLAP_PARAM_IS_MODULATABLE_PER_PORT = 16384;
// Says that a change to this parameter has to arrive through process rather than flush, for
// instance because it must fall on an exact sample.
inline constexpr clap_param_info_flags CLAP_PARAM_REQUIRES_PROCESS = 32768;
// Set together with CLAP_PARAM_IS_STEPPED, since the values are entries in a list: 65536 | 1 =
// 65537.
inline constexpr clap_param_info_flags CLAP_PARAM_IS_ENUM = 65536;

inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_VALUES = 1;
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_TEXT = 2;
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_INFO = 4;
inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_ALL = 8; // only while deactivated

// A bit of its own, not the union of the two below, which would be 2 | 4 = 6. Code that tests only
// for the automation bit misses a request to clear everything.
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_ALL = 1;
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_AUTOMATIONS = 2;
inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_MODULATIONS = 4;

inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1;
inline constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 2;
// A preference makes sense only along with support, so a port that prefers 64-bit samples sets 2 |
// 4 = 6.
inline constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 4;
inline constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 8;

// Port types are strings, so compare their contents; host and plug-in each have their own copy at
// a different address.
inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";
inline constexpr char CLAP_PORT_SURROUND[] = "surround";
inline constexpr char CLAP_PORT_AMBISONIC[] = "ambisonic";

inline constexpr uint32_t CLAP_NOTE_DIALECT_CLAP = 1;     // note and note-expression events
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI = 2;     // MIDI 1
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI_MPE = 4; // MIDI 1 with per-note expression
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI2 = 8;

inline constexpr uint64_t CLAP_TRACK_INFO_HAS_TRACK_NAME = 1;
inline constexpr uint64_t CLAP_TRACK_INFO_HAS_TRACK_COLOR = 2;
inline constexpr uint64_t CLAP_TRACK_INFO_HAS_AUDIO_CHANNEL = 4; // audio_channel_count and audio_port_type are set
// This and the next two describe the role of the track and have no matching field in
// clap_track_info.
inline constexpr uint64_t CLAP_TRACK_INFO_IS_FOR_RETURN_TRACK = 8;
inline constexpr uint64_t CLAP_TRACK_INFO_IS_FOR_BUS = 16;
inline constexpr uint64_t CLAP_TRACK_INFO_IS_FOR_MASTER = 32;

// get_preferred_api hands out the address of one of these, so each has exactly one definition.
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";     // physical pixels, HWND re-parenting
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";     // logical pixels, no set_scale
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";         // physical pixels, XEmbed
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland"; // floating windows only

// Used both ways: in register_fd they say what to wait for, in on_fd what has happened. Waiting
// for input and errors is 1 | 4 = 5.
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_READ = 1;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_WRITE = 2;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_ERROR = 4;

inline constexpr uint32_t CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL = 0;
inline constexpr uint32_t CLAP_CONTEXT_MENU_TARGET_KIND_PARAM = 1;

// Each kind fixes the type that add_item expects behind item_data, as noted beside it.
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_ENTRY = 0;         // clap_context_menu_entry_t
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY = 1;   // clap_context_menu_check_entry_t
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_SEPARATOR = 2;     // null
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU = 3; // clap_context_menu_submenu_t
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_END_SUBMENU = 4;   // null
inline constexpr clap_context_menu_item_kind_t CLAP_CONTEXT_MENU_ITEM_TITLE = 5;         // clap_context_menu_item_title_t

// ---- layout checks -----------------------------------------------------------------------
#if QUARLOW_CLAP_CHECK_64BIT_LAYOUT
// Extension tables hold only function pointers: pointer i sits at offset 8 * i.
QUARLOW_CLAP_ASSERT_SIZE (clap_host_log_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_log_t, log, 0);

// A table's slots are found by position, so inserting or swapping a function would make the other
// side call the wrong one. Where two neighbours share a signature, as here, only these offsets
// reveal the swap.
QUARLOW_CLAP_ASSERT_SIZE (clap_host_thread_check_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_thread_check_t, is_main_thread, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_thread_check_t, is_audio_thread, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_latency_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_latency_t, get, 0);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_latency_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_latency_t, changed, 0);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_tail_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_tail_t, get, 0);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_tail_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_tail_t, changed, 0);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_render_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_render_t, has_hard_realtime_requirement, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_render_t, set, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_state_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_state_t, save, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_state_t, load, 8);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_state_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_state_t, mark_dirty, 0);

// Adds up as 16 bytes of id, flags and cookie, 256 for name, 1024 for module and three doubles: 16
// + 256 + 1024 + 24 = 1320. A change to either size constant shows up here.
QUARLOW_CLAP_ASSERT_SIZE (clap_param_info_t, 1320);
QUARLOW_CLAP_ASSERT_ALIGN (clap_param_info_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, id, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, flags, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, cookie, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, name, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, module, 272);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, min_value, 1296);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, max_value, 1304);
QUARLOW_CLAP_ASSERT_OFFSET (clap_param_info_t, default_value, 1312);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_params_t, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, count, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, get_info, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, get_value, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, value_to_text, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, text_to_value, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_params_t, flush, 40);

QUARLOW_CLAP_ASSERT_SIZE (clap_host_params_t, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_params_t, rescan, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_params_t, clear, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_params_t, request_flush, 16);

// channel_count ends at 268, so 4 bytes of padding precede the pointer at 272. The final id ends
// at 284 and is padded to 288.
QUARLOW_CLAP_ASSERT_SIZE (clap_audio_port_info_t, 288);
QUARLOW_CLAP_ASSERT_ALIGN (clap_audio_port_info_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, id, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, name, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, flags, 260);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, channel_count, 264);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, port_type, 272);
QUARLOW_CLAP_ASSERT_OFFSET (clap_audio_port_info_t, in_place_pair, 280);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_audio_ports_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_audio_ports_t, count, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_audio_ports_t, get, 8);

// Holds no pointer or double, so 4-byte alignment is enough and 12 + 256 = 268 needs no padding at
// the end.
QUARLOW_CLAP_ASSERT_SIZE (clap_note_port_info_t, 268);
QUARLOW_CLAP_ASSERT_ALIGN (clap_note_port_info_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_port_info_t, id, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_port_info_t, supported_dialects, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_port_info_t, preferred_dialect, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_port_info_t, name, 12);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_note_ports_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_note_ports_t, count, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_note_ports_t, get, 8);

// 256 characters plus three 16-bit fields make 262. With 2-byte alignment, an array of these has
// no gaps.
QUARLOW_CLAP_ASSERT_SIZE (clap_note_name_t, 262);
QUARLOW_CLAP_ASSERT_ALIGN (clap_note_name_t, 2);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_name_t, name, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_name_t, port, 256);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_name_t, key, 258);
QUARLOW_CLAP_ASSERT_OFFSET (clap_note_name_t, channel, 260);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_note_name_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_note_name_t, count, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_note_name_t, get, 8);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_note_name_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_note_name_t, changed, 0);

QUARLOW_CLAP_ASSERT_SIZE (clap_color_t, 4);
QUARLOW_CLAP_ASSERT_ALIGN (clap_color_t, 1);
QUARLOW_CLAP_ASSERT_OFFSET (clap_color_t, alpha, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_color_t, red, 1);
QUARLOW_CLAP_ASSERT_OFFSET (clap_color_t, green, 2);
QUARLOW_CLAP_ASSERT_OFFSET (clap_color_t, blue, 3);

// The 4-byte colour at 264 and the channel count at 268 bring the pointer to 272 without padding.
QUARLOW_CLAP_ASSERT_SIZE (clap_track_info_t, 280);
QUARLOW_CLAP_ASSERT_ALIGN (clap_track_info_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_track_info_t, flags, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_track_info_t, name, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_track_info_t, color, 264);
QUARLOW_CLAP_ASSERT_OFFSET (clap_track_info_t, audio_channel_count, 268);
QUARLOW_CLAP_ASSERT_OFFSET (clap_track_info_t, audio_port_type, 272);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_track_info_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_track_info_t, changed, 0);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_track_info_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_track_info_t, get, 0);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_timer_support_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_timer_support_t, on_timer, 0);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_timer_support_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_timer_support_t, register_timer, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_timer_support_t, unregister_timer, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_posix_fd_support_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_posix_fd_support_t, on_fd, 0);
QUARLOW_CLAP_ASSERT_SIZE (clap_host_posix_fd_support_t, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_posix_fd_support_t, register_fd, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_posix_fd_support_t, modify_fd, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_posix_fd_support_t, unregister_fd, 16);

// The four union members must all start at 8, right after the api pointer.
QUARLOW_CLAP_ASSERT_SIZE (clap_window_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_window_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_window_t, api, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_window_t, cocoa, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_window_t, x11, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_window_t, win32, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_window_t, ptr, 8);

// The three bools fill bytes 0 to 2, and one byte of padding brings the first ratio field to 4.
QUARLOW_CLAP_ASSERT_SIZE (clap_gui_resize_hints_t, 12);
QUARLOW_CLAP_ASSERT_ALIGN (clap_gui_resize_hints_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_gui_resize_hints_t, can_resize_horizontally, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_gui_resize_hints_t, can_resize_vertically, 1);
QUARLOW_CLAP_ASSERT_OFFSET (clap_gui_resize_hints_t, preserve_aspect_ratio, 2);
QUARLOW_CLAP_ASSERT_OFFSET (clap_gui_resize_hints_t, aspect_ratio_width, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_gui_resize_hints_t, aspect_ratio_height, 8);

// Fifteen function pointers of 8 bytes each make 120.
QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_gui_t, 120);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, is_api_supported, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, get_preferred_api, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, create, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, destroy, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, set_scale, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, get_size, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, can_resize, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, get_resize_hints, 56);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, adjust_size, 64);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, set_size, 72);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, set_parent, 80);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, set_transient, 88);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, suggest_title, 96);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, show, 104);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_gui_t, hide, 112);

QUARLOW_CLAP_ASSERT_SIZE (clap_host_gui_t, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_gui_t, resize_hints_changed, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_gui_t, request_resize, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_gui_t, request_show, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_gui_t, request_hide, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_gui_t, closed, 32);

QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_target_t, 8);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_target_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_target_t, kind, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_target_t, id, 4);

QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_entry_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_entry_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_entry_t, label, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_entry_t, is_enabled, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_entry_t, action_id, 12);

// The same size as a plain entry: is_checked takes byte 9, which is padding there, and action_id
// stays at 12.
QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_check_entry_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_check_entry_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_check_entry_t, label, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_check_entry_t, is_enabled, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_check_entry_t, is_checked, 9);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_check_entry_t, action_id, 12);

QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_submenu_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_submenu_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_submenu_t, label, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_submenu_t, is_enabled, 8);

QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_item_title_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_item_title_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_item_title_t, title, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_item_title_t, is_enabled, 8);

// Not a pure function table: ctx takes the first slot, so the functions start at 8.
QUARLOW_CLAP_ASSERT_SIZE (clap_context_menu_builder_t, 24);
QUARLOW_CLAP_ASSERT_ALIGN (clap_context_menu_builder_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_builder_t, ctx, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_builder_t, add_item, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_context_menu_builder_t, supports, 16);

QUARLOW_CLAP_ASSERT_SIZE (clap_plugin_context_menu_t, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_context_menu_t, populate, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_plugin_context_menu_t, perform, 8);

// The first two slots match the plug-in's table in order, but the owner argument is a host here,
// so the tables are not interchangeable.
QUARLOW_CLAP_ASSERT_SIZE (clap_host_context_menu_t, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_context_menu_t, populate, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_context_menu_t, perform, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_context_menu_t, can_popup, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_host_context_menu_t, popup, 24);
#endif
