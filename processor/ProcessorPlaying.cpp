// Playing the voice: the editor's event queue, host MIDI, the held-note stack with legato and
// latch, and MIDI learn.
#include "QuarlowAudioProcessor.h"

#include <cmath>

namespace
{
int clampNote (int note) noexcept { return juce::jlimit (0, 127, note); }

// Non-finite input from a widget must not reach the voice.
float clampFinite (float value, float low, float high) noexcept
{
    return std::isfinite (value) ? juce::jlimit (low, high, value) : low;
}
} // namespace

//==============================================================================
void QuarlowAudioProcessor::pushUiEvent (UiEventType type, int note, float value) noexcept
{
    const UiEvent event { static_cast<std::uint8_t> (type), note, value };
    const bool direct = type == UiEventType::DirectNoteOn || type == UiEventType::DirectNoteOff;
    const bool press = (type == UiEventType::NoteOn && value > 0.0f) || type == UiEventType::DirectNoteOn;
    const bool release = (type == UiEventType::NoteOn && value <= 0.0f) || type == UiEventType::NoteOff
                         || type == UiEventType::DirectNoteOff;
    auto& refused = refusedNoteOns[direct ? 1u : 0u];
    const auto key = static_cast<std::size_t> (juce::jlimit (0, 127, note));

    if (type == UiEventType::AllNotesOff)
    {
        for (auto& keys : refusedNoteOns)
            keys.reset();
        uiEvents.push (event);
    }
    else if (release)
    {
        // A release of a press the queue never took has nothing to end.
        if (refused.test (key))
            refused.reset (key);
        else
            uiEvents.push (event);
    }
    else
    {
        const bool taken = uiEvents.push (event, releaseRoom);
        if (press)
            refused.set (key, ! taken);
    }
}

void QuarlowAudioProcessor::queueNoteOn (int note, float velocity)
{
    pushUiEvent (UiEventType::NoteOn, clampNote (note), clampFinite (velocity, 0.0f, 1.0f));
}

void QuarlowAudioProcessor::queueNoteOff (int note) { pushUiEvent (UiEventType::NoteOff, clampNote (note), 0.0f); }

void QuarlowAudioProcessor::queueDirectNoteOn (int note, float velocity)
{
    pushUiEvent (UiEventType::DirectNoteOn, clampNote (note), clampFinite (velocity, 0.05f, 1.0f));
}

void QuarlowAudioProcessor::queueDirectNoteOff (int note)
{
    pushUiEvent (UiEventType::DirectNoteOff, clampNote (note), 0.0f);
}

void QuarlowAudioProcessor::queuePitchBend (float bend)
{
    pushUiEvent (UiEventType::PitchBend, 0, std::isfinite (bend) ? juce::jlimit (-1.0f, 1.0f, bend) : 0.0f);
}

void QuarlowAudioProcessor::queueModWheel (float value)
{
    pushUiEvent (UiEventType::ModWheel, 0, clampFinite (value, 0.0f, 1.0f));
}

void QuarlowAudioProcessor::queueChannelPressure (float value)
{
    pushUiEvent (UiEventType::ChannelPressure, 0, clampFinite (value, 0.0f, 1.0f));
}

void QuarlowAudioProcessor::queueAllNotesOff() { pushUiEvent (UiEventType::AllNotesOff, 0, 0.0f); }

void QuarlowAudioProcessor::setLatchNotes (bool on)
{
    if (latchNotes.exchange (on) && ! on)
    {
        // Raised as a flag as well as queued: a full queue must not leave latched notes sounding
        // while the latch shows off.
        latchReleasePending.store (true, std::memory_order_release);
        queueAllNotesOff();
    }
}

//==============================================================================
void QuarlowAudioProcessor::drainUiEvents() noexcept
{
    if (latchReleasePending.exchange (false, std::memory_order_acquire))
        resetPerformance();

    uiEvents.drain ([this] (const UiEvent& event) { handleUiEvent (event); });
}

void QuarlowAudioProcessor::handleUiEvent (const UiEvent& event) noexcept
{
    switch (static_cast<UiEventType> (event.type))
    {
        case UiEventType::NoteOn:
            // A note-on at velocity 0 is a note-off, as in MIDI: otherwise it would hold a silent note.
            if (event.value > 0.0f)
                handleNoteOn (event.note, event.value);
            else
                handleNoteOff (event.note);
            break;
        case UiEventType::NoteOff:
            handleNoteOff (event.note);
            break;
        case UiEventType::DirectNoteOn:
            engineAtRest = false;
            engine.noteOn (clampNote (event.note), juce::jlimit (0.05f, 1.0f, event.value), false);
            break;
        case UiEventType::DirectNoteOff:
            engineAtRest = false;
            engine.noteOff();
            break;
        case UiEventType::PitchBend:
        {
            const double bend = juce::jlimit (-1.0, 1.0, static_cast<double> (event.value));
            engine.setPitchWheel (juce::jlimit (0, 16383, static_cast<int> (std::nearbyint (bend * 8191.0 + 8192.0))));
            break;
        }
        case UiEventType::ModWheel:
            engine.setModWheel (event.value);
            break;
        case UiEventType::ChannelPressure:
            engine.setChannelPressure (event.value);
            break;
        case UiEventType::AllNotesOff:
            resetPerformance();
            break;
        default:
            break;
    }
}

//==============================================================================
void QuarlowAudioProcessor::handleMidiMessage (const juce::MidiMessage& message) noexcept
{
    if (message.isNoteOn())
    {
        handleNoteOn (message.getNoteNumber(), message.getVelocity() / 127.0f);
    }
    else if (message.isNoteOff())
    {
        handleNoteOff (message.getNoteNumber());
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        resetPerformance();
    }
    else if (message.isPitchWheel())
    {
        engine.setPitchWheel (message.getPitchWheelValue());
    }
    else if (message.isController())
    {
        midiLearn.handleController (message.getControllerNumber(), message.getControllerValue());
        if (message.getControllerNumber() == 1)
            engine.setModWheel (message.getControllerValue() / 127.0f);
    }
    else if (message.isChannelPressure())
    {
        engine.setChannelPressure (message.getChannelPressureValue() / 127.0f);
    }
}

bool QuarlowAudioProcessor::isPerformActive() const noexcept
{
    const int mode = performModeParameterValue != nullptr
                         ? static_cast<int> (performModeParameterValue->load (std::memory_order_relaxed))
                         : 0;
    return mode != 0 || previewLoop.load (std::memory_order_relaxed);
}

void QuarlowAudioProcessor::handleNoteOn (int note, float velocity) noexcept
{
    engineAtRest = false;
    if (note < 0 || note > 127)
        return;

    const int previousCount = heldNotes.push (note, velocity);
    // The layer may have gone on or off since the block began (a load, a clearing that ends the
    // preview loop): the other mode's note is released now, before this key acts, not after.
    if (releaseOnPerformModeChange())
        return;

    // Legato glides from a note that still sounds; a voice released under held keys (the
    // arpeggiator turned off, the editor's note-off) would not start the new note at all.
    const bool legato = legatoParameterValue != nullptr
                        && legatoParameterValue->load (std::memory_order_relaxed) > 0.5f && previousCount > 0
                        && engine.getCurrentNote() >= 0;
    engine.noteOn (note, velocity, legato);
}

void QuarlowAudioProcessor::handleNoteOff (int note) noexcept
{
    engineAtRest = false;
    if (note < 0 || note > 127 || latchNotes.load (std::memory_order_relaxed))
        return;

    heldNotes.remove (note);
    const bool performing = releaseOnPerformModeChange(); // as for a key going down
    if (heldNotes.count() > 0)
    {
        if (performing)
            return;
        // Back to the previous held note, without a retrigger whatever params::legato says; a voice
        // already released has no note to go back from.
        const auto& newest = heldNotes.newest();
        const int sounding = engine.getCurrentNote();
        if (sounding >= 0 && newest.note != sounding)
            engine.noteOn (newest.note, newest.velocity, true);
    }
    else if (! performing)
    {
        engine.noteOff();
    }
}

bool QuarlowAudioProcessor::releaseOnPerformModeChange() noexcept
{
    // A note started by one mode would otherwise never get its note-off from the other: keys
    // played straight to the voice are not released by the arpeggiator, and its notes are not
    // released once it is off.
    const bool active = isPerformActive();
    if (active != wasPerformActive)
    {
        engineAtRest = false;
        engine.noteOff();
        // The layer's own note ended with this release. Its runtime starts afresh now, so that
        // the layer does not end that note again later in the block: by then a key played
        // straight to the voice may be sounding.
        quarlow::resetPerformRuntime (performState);
    }
    wasPerformActive = active;
    return active;
}

void QuarlowAudioProcessor::resetPerformance() noexcept
{
    heldNotes.clear();
    latchNotes.store (false, std::memory_order_relaxed);
    previewLoop.store (false, std::memory_order_relaxed);
    quarlow::resetPerformRuntime (performState);
    // The clearing is the costly part, and a reset with nothing played since the last one in this
    // block has nothing to clear.
    if (! engineAtRest)
    {
        engine.reset();
        engineAtRest = true;
        engineClears.fetch_add (1, std::memory_order_relaxed);
    }
    // Nothing sounds now: a key played after the clearing belongs to the mode as it stands.
    wasPerformActive = isPerformActive();
}

//==============================================================================
int QuarlowAudioProcessor::findParameterIndex (const juce::String& parameterId) const
{
    return parameterIds.find (parameterId);
}

int QuarlowAudioProcessor::beginMidiLearn (const juce::String& parameterId)
{
    const int index = findParameterIndex (parameterId);
    midiLearn.arm (index);
    return midiLearn.armedSlot();
}

void QuarlowAudioProcessor::cancelMidiLearn() { midiLearn.arm (-1); }

bool QuarlowAudioProcessor::isMidiLearnArmedFor (const juce::String& parameterId) const
{
    const int index = findParameterIndex (parameterId);
    return index >= 0 && index == midiLearn.armedSlot();
}

juce::String QuarlowAudioProcessor::getMidiLearnArmedParameterId() const
{
    const int index = midiLearn.armedSlot();
    if (index < 0 || index >= (int) rangedParameters.size() || rangedParameters[(size_t) index] == nullptr)
        return {};
    return rangedParameters[(size_t) index]->getParameterID();
}
