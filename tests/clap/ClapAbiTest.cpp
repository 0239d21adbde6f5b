// Struct layouts are proven at compile time by the headers' own static_asserts; these tests cover
// what a compiler cannot check: the version rule, event header sizing and the id texts hosts match.

#include "clap/abi/ClapBase.h"
#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapEvents.h"
#include "clap/abi/ClapExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

// Any major version from 1 upwards passes, 2.0.0 included; minor and revision never decide, so
// 0.9.9 fails although 1.0.0 passes.
TEST (ClapVersion, CompatibilityNeedsMajorOneAndIgnoresMinorAndRevision)
{
    struct Row
    {
        clap_version_t version;
        bool compatible;
    };
    const Row rows[] = {
        { { 0, 0, 0 }, false },
        { { 0, 9, 9 }, false },      // pre-release
        { { 1, 0, 0 }, true },
        { { 1, 1, 6 }, true },       // an older 1.x host scanner
        { { 1, 2, 7 }, true },
        { { 1, 99, 99 }, true },     // a newer 1.x host
        { { 2, 0, 0 }, true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (clap_version_is_compatible (row.version), row.compatible)
            << row.version.major << "." << row.version.minor << "." << row.version.revision;

    // The version the headers declare is pinned here, so moving to other headers means changing
    // these three numbers too.
    EXPECT_EQ (CLAP_VERSION.major, 1u);
    EXPECT_EQ (CLAP_VERSION.minor, 2u);
    EXPECT_EQ (CLAP_VERSION.revision, 7u);
}

// The size in a header must be that of the event struct named as template argument, not of the
// bare 16-byte header, because a receiver copies that many bytes.
TEST (ClapEventHeader, SizeIsTheWholeConcreteEvent)
{
    using quarlow::clap::makeEventHeader;
    struct Row
    {
        clap_event_header_t header;
        uint32_t expectedSize;
    };
    // The sizes are written out as numbers, with padding counted. A note event has 16 bytes of
    // header and 10 of ids and key, is padded to 32 so that the double is aligned, and ends at 40.
    // The parameter value and sysex sizes rely on 8-byte pointers.
    const Row rows[] = {
        { makeEventHeader<clap_event_note_t> (CLAP_EVENT_NOTE_END, 3), 40 },
        { makeEventHeader<clap_event_note_expression_t> (CLAP_EVENT_NOTE_EXPRESSION, 3), 40 },
        { makeEventHeader<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, 3), 56 },
        { makeEventHeader<clap_event_param_mod_t> (CLAP_EVENT_PARAM_MOD, 3), 56 },
        { makeEventHeader<clap_event_param_gesture_t> (CLAP_EVENT_PARAM_GESTURE_BEGIN, 3), 20 },
        { makeEventHeader<clap_event_transport_t> (CLAP_EVENT_TRANSPORT, 3), 104 },
        { makeEventHeader<clap_event_midi_t> (CLAP_EVENT_MIDI, 3), 24 },
        { makeEventHeader<clap_event_midi_sysex_t> (CLAP_EVENT_MIDI_SYSEX, 3), 40 },
        { makeEventHeader<clap_event_midi2_t> (CLAP_EVENT_MIDI2, 3), 36 },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.header.size, row.expectedSize) << "type " << row.header.type;
        // Each row was made with time 3 and no flags argument, so this also checks that the core
        // event space and zero flags are the defaults.
        EXPECT_EQ (row.header.time, 3u);
        EXPECT_EQ (row.header.space_id, CLAP_CORE_EVENT_SPACE_ID);
        EXPECT_EQ (row.header.flags, 0u);
    }

    // The optional third argument must reach the flags field unchanged.
    const auto live = makeEventHeader<clap_event_param_gesture_t> (CLAP_EVENT_PARAM_GESTURE_END, 0, CLAP_EVENT_IS_LIVE);
    EXPECT_EQ (live.type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ (live.flags, CLAP_EVENT_IS_LIVE);
}

// Hosts queue events by copying `size` bytes from the header onwards; the trailing value must survive.
TEST (ClapEventHeader, CopyingSizeBytesCarriesTheWholeEvent)
{
    clap_event_param_value_t sent {};
    sent.header = quarlow::clap::makeEventHeader<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, 17);
    sent.param_id = 42;
    // In CLAP, -1 in these four fields is a wildcard; here it also shows that negative values
    // survive the copy.
    sent.note_id = -1;
    sent.port_index = -1;
    sent.channel = -1;
    sent.key = -1;
    // 0.625 is 5/8, which a double holds exactly, so the comparison at the end can ask for
    // equality. The value is the struct's last field, so a size that is too small would cut it
    // off.
    sent.value = 0.625;

    std::array<unsigned char, 256> queue {};
    // The length comes from the header, not from sizeof, since the header's own size is what is
    // under test.
    std::memcpy (queue.data(), &sent, sent.header.size);

    clap_event_header_t header {};
    // Only the header is read at first, as a receiver must do: it learns the type and the size
    // before it can choose a struct. Copying out also avoids reading a struct from a byte array
    // that may not be aligned for it.
    std::memcpy (&header, queue.data(), sizeof (header));
    ASSERT_EQ (header.type, CLAP_EVENT_PARAM_VALUE);
    // The size becomes the length of the next copy into a struct of exactly this size, so a wrong
    // one must stop the test here.
    ASSERT_EQ (header.size, sizeof (clap_event_param_value_t));

    clap_event_param_value_t received {};
    std::memcpy (&received, queue.data(), header.size);
    EXPECT_EQ (received.header.time, 17u);
    EXPECT_EQ (received.param_id, 42u);
    EXPECT_EQ (received.key, -1);
    EXPECT_EQ (received.value, 0.625);
}

// Hosts compare ids byte for byte: a single wrong character makes an extension invisible.
TEST (ClapIds, TextsAreExact)
{
    struct Row
    {
        const char* id;
        const char* expected;
    };
    // The right-hand texts are literals on purpose: comparing a macro with itself would not notice
    // a changed id. The compatibility ids are listed beside the current ones because a host may
    // ask for either.
    const Row rows[] = {
        { CLAP_PLUGIN_FACTORY_ID, "clap.plugin-factory" },
        { CLAP_PRESET_DISCOVERY_FACTORY_ID, "clap.preset-discovery-factory/2" },
        { CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT, "clap.preset-discovery-factory/draft-2" },
        { CLAP_EXT_LOG, "clap.log" },
        { CLAP_EXT_THREAD_CHECK, "clap.thread-check" },
        { CLAP_EXT_LATENCY, "clap.latency" },
        { CLAP_EXT_TAIL, "clap.tail" },
        { CLAP_EXT_RENDER, "clap.render" },
        { CLAP_EXT_STATE, "clap.state" },
        { CLAP_EXT_PARAMS, "clap.params" },
        { CLAP_EXT_AUDIO_PORTS, "clap.audio-ports" },
        { CLAP_EXT_NOTE_PORTS, "clap.note-ports" },
        { CLAP_EXT_NOTE_NAME, "clap.note-name" },
        { CLAP_EXT_TRACK_INFO, "clap.track-info/1" },
        { CLAP_EXT_TRACK_INFO_COMPAT, "clap.track-info.draft/1" },
        { CLAP_EXT_TIMER_SUPPORT, "clap.timer-support" },
        { CLAP_EXT_GUI, "clap.gui" },
        { CLAP_EXT_CONTEXT_MENU, "clap.context-menu/1" },
        { CLAP_EXT_CONTEXT_MENU_COMPAT, "clap.context-menu.draft/0" },
        { CLAP_EXT_POSIX_FD_SUPPORT, "clap.posix-fd-support" },
        { CLAP_WINDOW_API_X11, "x11" },
        { CLAP_WINDOW_API_WIN32, "win32" },
        { CLAP_WINDOW_API_COCOA, "cocoa" },
        { CLAP_WINDOW_API_WAYLAND, "wayland" },
        { CLAP_PORT_MONO, "mono" },
        { CLAP_PORT_STEREO, "stereo" },
        { CLAP_PLUGIN_FEATURE_INSTRUMENT, "instrument" },
        { CLAP_PLUGIN_FEATURE_SYNTHESIZER, "synthesizer" },
    };
    // EXPECT_STREQ compares characters; comparing the pointers would say nothing about the text.
    for (const auto& row : rows)
        EXPECT_STREQ (row.id, row.expected);
}
