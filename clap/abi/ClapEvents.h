/*
 * Defines the C structs that a host and a plug-in exchange as timed events, with the constants
 * that go into their fields. A receiver walks an input list by index, reads space_id and type from
 * each header, and only then casts the header pointer to the concrete struct. A sender fills a
 * struct, heads it with makeEventHeader and passes the header's address to try_push. Host and
 * plug-in are built separately, so member order, member widths and constant values are a binary
 * contract. The checks at the end hold the 64-bit layout to that contract at compile time.
 */
#pragma once

// CLAP 1.2.7 events and the event lists that carry them in and out of process() and flush().
// Every event starts with a header whose `size` is the whole concrete struct, so a receiver can
// copy or skip an event without knowing its type.

#include "clap/abi/ClapBase.h"

extern "C" {

// The common prefix of the event structs below. It is their first member, so a header pointer and
// a pointer to the whole event hold the same address and can be cast to one another once space_id
// and type have been checked. A type number means something only within its space_id, so test
// both.
typedef struct clap_event_header
{
    uint32_t size;     // the whole event, header included
    uint32_t time;     // sample offset inside the current block
    uint16_t space_id; // CLAP_CORE_EVENT_SPACE_ID for every event below
    uint16_t type;
    uint32_t flags;
} clap_event_header_t;

// Notes are addressed by (port_index, channel, key, note_id); -1 in any of them is a wildcard.
typedef struct clap_event_note
{
    clap_event_header_t header;
    // These four fields narrow the target together. For example, note_id -1, port_index 0, channel
    // 2, key -1 addresses every note on channel 2 of port 0.
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double velocity; // 0..1
} clap_event_note_t;

// Changes one expression of the notes it addresses, using the same four address fields as
// clap_event_note. The valid range of value depends on expression_id: 0.5 is centre for pan but
// half a semitone for tuning.
typedef struct clap_event_note_expression
{
    clap_event_header_t header;
    clap_note_expression expression_id;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_note_expression_t;

typedef struct clap_event_param_value
{
    clap_event_header_t header;
    clap_id param_id;
    // Lets the plug-in reach its parameter object without looking up param_id. Since it may be
    // null, a receiver needs the lookup by param_id as a fallback.
    void* cookie; // the parameter info's cookie, or null
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // The new value itself, which replaces the old one, in contrast to amount in
    // clap_event_param_mod.
    double value;
} clap_event_param_value_t;

// Has the same layout as clap_event_param_value, so only the header's type tells them apart.
// Reading one as the other compiles and yields a plausible number with the wrong meaning.
typedef struct clap_event_param_mod
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    // Applied on top of the parameter value without overwriting it: with a value of 10 and an
    // amount of -3 the effective value is 7, and an amount of 0 brings it back to 10.
    double amount; // modulation offset, in the parameter's plain units
} clap_event_param_mod_t;

// Serves both the begin and the end of a user's adjustment; which one it is stands only in
// header.type. There is no value here, as the changes between the two travel as separate parameter
// value events.
typedef struct clap_event_param_gesture
{
    clap_event_header_t header;
    clap_id param_id;
} clap_event_param_gesture_t;

typedef struct clap_event_transport
{
    clap_event_header_t header;
    // CLAP_TRANSPORT_* bits, separate from header.flags, which holds CLAP_EVENT_* bits. The HAS_*
    // bits say which of the fields below carry data, so test them before reading tempo, positions
    // or time signature.
    uint32_t flags;
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;     // beats per minute
    // Describes a ramp: with tempo 120 and tempo_inc 0.001, the tempo 500 samples after this event
    // is 120.5. A constant tempo has 0 here.
    double tempo_inc; // tempo change per sample until the next transport event
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    int32_t bar_number; // 0 for the bar at song position 0
    uint16_t tsig_num;
    uint16_t tsig_denom;
} clap_event_transport_t;

// One short MIDI 1 message held inline, so copying the struct copies the whole message.
typedef struct clap_event_midi
{
    clap_event_header_t header;
    uint16_t port_index;
    uint8_t data[3];
} clap_event_midi_t;

// `buffer` lives only for the call that delivers it; keep a copy to retain it.
typedef struct clap_event_midi_sysex
{
    clap_event_header_t header;
    uint16_t port_index;
    const uint8_t* buffer;
    // Number of bytes at buffer, not to be confused with header.size, which counts this struct
    // alone. Copying header.size bytes therefore copies the pointer but not the data behind it.
    uint32_t size;
} clap_event_midi_sysex_t;

// One MIDI 2 packet held inline as up to four 32-bit words, the largest size a Universal MIDI
// Packet can have.
typedef struct clap_event_midi2
{
    clap_event_header_t header;
    uint16_t port_index;
    uint32_t data[4];
} clap_event_midi2_t;

// Input events arrive sorted by time; the returned event belongs to the list.
typedef struct clap_input_events
{
    // Belongs to whoever implements the list. Callers leave it alone and pass the list pointer
    // back as the first argument, which is how the callbacks find their data.
    void* ctx;
    uint32_t (CLAP_ABI* size) (const struct clap_input_events* list);
    // Valid indices run from 0 to size() - 1. The result points to the header, and header.size
    // tells how many bytes the event behind it occupies.
    const clap_event_header_t* (CLAP_ABI* get) (const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

// try_push copies the event; false means the list could not take it. Push in time order.
typedef struct clap_output_events
{
    void* ctx;
    bool (CLAP_ABI* try_push) (const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

} // extern "C"

// Header flags.
inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1;     // a live user action
inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 2; // e.g. a parameter moved by a MIDI CC

// Core event types (space CLAP_CORE_EVENT_SPACE_ID).
inline constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
// Stops the note at once, whereas a note off lets it go through its release.
inline constexpr uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
// Sent by the plug-in to tell the host that a voice has finished, so that the host can drop its
// per-note modulation for it.
inline constexpr uint16_t CLAP_EVENT_NOTE_END = 3;
inline constexpr uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr uint16_t CLAP_EVENT_MIDI = 10;
inline constexpr uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
inline constexpr uint16_t CLAP_EVENT_MIDI2 = 12;

// Note expression ids.
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_VOLUME = 0;     // 0 < x <= 4, dB = 20 * log10 (x)
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_PAN = 1;        // 0 left, 0.5 centre, 1 right
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_TUNING = 2;     // semitones, -120..120
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_VIBRATO = 3;    // 0..1
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_EXPRESSION = 4; // 0..1
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_BRIGHTNESS = 5; // 0..1
inline constexpr clap_note_expression CLAP_NOTE_EXPRESSION_PRESSURE = 6;   // 0..1

// Transport flags.
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 2;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 4;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 8;
inline constexpr uint32_t CLAP_TRANSPORT_IS_PLAYING = 16;
inline constexpr uint32_t CLAP_TRANSPORT_IS_RECORDING = 32;
inline constexpr uint32_t CLAP_TRANSPORT_IS_LOOP_ACTIVE = 64;
inline constexpr uint32_t CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 128;

namespace quarlow::clap
{
// A core-space header sized for the concrete event type, so `size` can never disagree with the
// struct it heads (hosts copy exactly `size` bytes).
template <typename Event>
constexpr clap_event_header_t makeEventHeader (uint16_t eventType, uint32_t sampleOffset, uint32_t eventFlags = 0) noexcept
{
    // Casting between a header pointer and an event pointer relies on offset 0. An event type with
    // anything placed before its header stops the build here.
    static_assert (offsetof (Event, header) == 0, "a CLAP event starts with its header");
    // The initialiser is positional, and space_id and type are adjacent 16-bit fields, so swapping
    // them would still compile. For clap_event_note_t on a 64-bit target, size becomes 40.
    return { static_cast<uint32_t> (sizeof (Event)), sampleOffset, CLAP_CORE_EVENT_SPACE_ID, eventType, eventFlags };
}
} // namespace quarlow::clap

#if QUARLOW_CLAP_CHECK_64BIT_LAYOUT
QUARLOW_CLAP_ASSERT_SIZE (clap_event_header_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_header_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_header_t, size, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_header_t, time, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_header_t, space_id, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_header_t, type, 10);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_header_t, flags, 12);

// key ends at byte 26, and the double needs 8-byte alignment, so bytes 26 to 31 are padding before
// velocity.
QUARLOW_CLAP_ASSERT_SIZE (clap_event_note_t, 40);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_note_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, note_id, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, port_index, 20);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, channel, 22);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, key, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_t, velocity, 32);

QUARLOW_CLAP_ASSERT_SIZE (clap_event_note_expression_t, 40);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_note_expression_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, expression_id, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, note_id, 20);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, port_index, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, channel, 26);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, key, 28);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_note_expression_t, value, 32);

// Two gaps exist here: bytes 20 to 23 before the pointer and 42 to 47 before the double.
QUARLOW_CLAP_ASSERT_SIZE (clap_event_param_value_t, 56);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_param_value_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, param_id, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, cookie, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, note_id, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, port_index, 36);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, channel, 38);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, key, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_value_t, value, 48);

QUARLOW_CLAP_ASSERT_SIZE (clap_event_param_mod_t, 56);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_param_mod_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, param_id, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, cookie, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, note_id, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, port_index, 36);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, channel, 38);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, key, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_mod_t, amount, 48);

QUARLOW_CLAP_ASSERT_SIZE (clap_event_param_gesture_t, 20);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_param_gesture_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_gesture_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_param_gesture_t, param_id, 16);

// The second 32-bit flags field ends at 20 and the first beat time starts at 24. From there on the
// fields are packed without gaps up to 104.
QUARLOW_CLAP_ASSERT_SIZE (clap_event_transport_t, 104);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_transport_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, flags, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, song_pos_beats, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, song_pos_seconds, 32);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, tempo, 40);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, tempo_inc, 48);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, loop_start_beats, 56);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, loop_end_beats, 64);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, loop_start_seconds, 72);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, loop_end_seconds, 80);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, bar_start, 88);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, bar_number, 96);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, tsig_num, 100);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_transport_t, tsig_denom, 102);

QUARLOW_CLAP_ASSERT_SIZE (clap_event_midi_t, 24);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_midi_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_t, port_index, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_t, data, 18);

// The length ends at byte 36, and the pointer's 8-byte alignment rounds the struct up to 40.
QUARLOW_CLAP_ASSERT_SIZE (clap_event_midi_sysex_t, 40);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_midi_sysex_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_sysex_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_sysex_t, port_index, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_sysex_t, buffer, 24);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi_sysex_t, size, 32);

QUARLOW_CLAP_ASSERT_SIZE (clap_event_midi2_t, 36);
QUARLOW_CLAP_ASSERT_ALIGN (clap_event_midi2_t, 4);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi2_t, header, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi2_t, port_index, 16);
QUARLOW_CLAP_ASSERT_OFFSET (clap_event_midi2_t, data, 20);

QUARLOW_CLAP_ASSERT_SIZE (clap_input_events_t, 24);
QUARLOW_CLAP_ASSERT_ALIGN (clap_input_events_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_input_events_t, ctx, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_input_events_t, size, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_input_events_t, get, 16);

QUARLOW_CLAP_ASSERT_SIZE (clap_output_events_t, 16);
QUARLOW_CLAP_ASSERT_ALIGN (clap_output_events_t, 8);
QUARLOW_CLAP_ASSERT_OFFSET (clap_output_events_t, ctx, 0);
QUARLOW_CLAP_ASSERT_OFFSET (clap_output_events_t, try_push, 8);
#endif
