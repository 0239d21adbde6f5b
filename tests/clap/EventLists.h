/*
 * Builds the two event lists a host hands to a plug-in for a process or flush call. On the input
 * side each typed event is packed into its own buffer and served by index through C callbacks; on
 * the output side pushed events are copied into slots allocated beforehand and read back by index.
 * The callbacks find their object through the ctx pointer in the C struct. Neither list sorts: the
 * plug-in sees events in the order they were added, and the test reads them in the order they were
 * pushed.
 */
#pragma once

#include "clap/abi/ClapCore.h"
#include "clap/abi/ClapEvents.h"

#include <cstring>
#include <vector>

namespace quarlow::clap_test
{
// The host's input events of one call, built before the call (so that the call itself sees no
// allocation) and kept in time order by the test.
class InputEvents
{
public:
    InputEvents()
    {
        // The callbacks are lambdas without captures, as a C function pointer demands, so ctx is
        // their only way back to this object.
        list.ctx = this;
        list.size = [] (const clap_input_events_t* l) { return static_cast<std::uint32_t> (self (l).events.size()); };
        list.get = [] (const clap_input_events_t* l, std::uint32_t index) -> const clap_event_header_t* {
            const auto& stored = self (l).events;
            // An index past the end gives null instead of reading outside the vector.
            return index < stored.size() ? reinterpret_cast<const clap_event_header_t*> (stored[index].data()) : nullptr;
        };
    }

    // A copy would carry a ctx that still points at the source object, so copying is ruled out.
    InputEvents (const InputEvents&) = delete;
    InputEvents& operator= (const InputEvents&) = delete;

    const clap_input_events_t* get() const { return &list; }
    void clear() { events.clear(); }
    std::size_t size() const { return events.size(); }

    template <typename Event>
    InputEvents& add (const Event& event)
    {
        // Whole 64-bit words keep the event aligned for the cast in get. The size is rounded up,
        // so an event of 20 bytes would take (20 + 7) / 8 = 3 words.
        std::vector<std::uint64_t> storage ((sizeof (Event) + 7) / 8);
        std::memcpy (storage.data(), &event, sizeof (Event));
        events.push_back (std::move (storage));
        return *this;
    }

    static clap_event_note_t note (std::uint16_t type, std::uint32_t time, int key, double velocity = 0.8, int channel = 0)
    {
        clap_event_note_t event {};
        event.header = quarlow::clap::makeEventHeader<clap_event_note_t> (type, time);
        // In CLAP a note_id of -1 means that the host gave none; the note is then identified by
        // port, channel and key.
        event.note_id = -1;
        event.port_index = 0;
        event.channel = static_cast<std::int16_t> (channel);
        event.key = static_cast<std::int16_t> (key);
        event.velocity = velocity;
        return event;
    }

    InputEvents& noteOn (std::uint32_t time, int key, double velocity = 0.8, int channel = 0)
    {
        return add (note (CLAP_EVENT_NOTE_ON, time, key, velocity, channel));
    }
    InputEvents& noteOff (std::uint32_t time, int key, double velocity = 0.0, int channel = 0)
    {
        return add (note (CLAP_EVENT_NOTE_OFF, time, key, velocity, channel));
    }
    InputEvents& choke (std::uint32_t time, int key, int channel = 0) { return add (note (CLAP_EVENT_NOTE_CHOKE, time, key, 0.0, channel)); }

    InputEvents& paramValue (std::uint32_t time, clap_id id, double value, void* cookie = nullptr)
    {
        clap_event_param_value_t event {};
        event.header = quarlow::clap::makeEventHeader<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, time);
        event.param_id = id;
        event.cookie = cookie;
        // With -1 in all four fields the value addresses the parameter as a whole, not a single
        // note, channel or key.
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        return add (event);
    }

    InputEvents& gesture (std::uint16_t type, std::uint32_t time, clap_id id)
    {
        clap_event_param_gesture_t event {};
        event.header = quarlow::clap::makeEventHeader<clap_event_param_gesture_t> (type, time);
        event.param_id = id;
        return add (event);
    }

    InputEvents& midi (std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
    {
        clap_event_midi_t event {};
        event.header = quarlow::clap::makeEventHeader<clap_event_midi_t> (CLAP_EVENT_MIDI, time);
        event.data[0] = b0;
        event.data[1] = b1;
        event.data[2] = b2;
        return add (event);
    }

private:
    static const InputEvents& self (const clap_input_events_t* l) { return *static_cast<const InputEvents*> (l->ctx); }

    clap_input_events_t list {};
    std::vector<std::vector<std::uint64_t>> events;
};

// What the plug-in pushes to the host: copies kept in preallocated room, so that pushing does
// not allocate; a list may refuse pushes beyond a limit.
class OutputEvents
{
public:
    explicit OutputEvents (std::size_t limit = 70000) : room (limit), acceptLimit (limit)
    {
        list.ctx = this;
        list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event) {
            auto& self = *static_cast<OutputEvents*> (l->ctx);
            // A refused event leaves count untouched, so the list keeps what it accepted before.
            // With a limit of 0 each push is refused, and room, which is then empty, is never
            // indexed.
            if (event == nullptr || self.count >= self.acceptLimit || event->size > sizeof (Slot))
                return false;
            // event->size covers the whole event and not just its header, so the fields behind the
            // header are copied too.
            std::memcpy (&self.room[self.count++], event, event->size);
            return true;
        };
    }

    OutputEvents (const OutputEvents&) = delete;
    OutputEvents& operator= (const OutputEvents&) = delete;

    const clap_output_events_t* get() const { return &list; }
    std::size_t size() const { return count; }
    // Only the count goes back to zero; the slots stay allocated, so the list can be reused
    // without allocating.
    void clear() { count = 0; }

    // The index is not checked against count. The caller keeps it below size(), since a slot
    // beyond that holds zeros or an event from before clear().
    const clap_event_header_t& header (std::size_t i) const { return *reinterpret_cast<const clap_event_header_t*> (&room[i]); }
    // The caller picks Event to match the type in the header; nothing here compares the two.
    template <typename Event>
    const Event& as (std::size_t i) const
    {
        return *reinterpret_cast<const Event*> (&room[i]);
    }

    std::size_t countOfType (std::uint16_t type) const
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i)
            n += header (i).type == type ? 1u : 0u;
        return n;
    }

private:
    // The alignment lets a slot be read as an event struct holding doubles or pointers, and 128
    // bytes is the largest event that try_push accepts.
    struct alignas (8) Slot
    {
        unsigned char bytes[128];
    };

    clap_output_events_t list {};
    std::vector<Slot> room;
    std::size_t acceptLimit;
    std::size_t count = 0;
};
} // namespace quarlow::clap_test
