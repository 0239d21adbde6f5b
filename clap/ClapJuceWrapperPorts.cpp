// The smaller host queries: audio and note ports, latency, tail, render mode, note names and
// track information. Each is a thin translation to the processor's framework interface.
#include "ClapJuceWrapper.h"
#include "HostText.h"

#include <cmath>
#include <limits>

namespace
{
constexpr clap_id firstOutputPortId = 1;
// Output ids count up from 1 and input ids from 0x8000, so output 0 is 1 and input 2 is 0x8002.
// The two ranges stay apart for up to 32767 outputs, which lets an id alone tell the direction.
constexpr clap_id firstInputPortId = 0x8000;
constexpr clap_id noteInputPortId = 32;
constexpr clap_id noteOutputPortId = 4;

clap_id audioPortId (bool isInput, std::uint32_t index) noexcept
{
    return (isInput ? firstInputPortId : firstOutputPortId) + index;
}
} // namespace

std::uint32_t ClapJuceWrapper::audioPortsCount (bool isInput) const noexcept
{
    // A negative count cast to unsigned would become a huge one, hence the floor at zero.
    return static_cast<std::uint32_t> (std::max (0, processor->getBusCount (isInput)));
}

bool ClapJuceWrapper::audioPortsInfo (std::uint32_t index, bool isInput, clap_audio_port_info_t* info) const noexcept
{
    // An index past the last bus gives null here, and the host's struct is left untouched.
    const auto* bus = processor->getBus (isInput, static_cast<int> (index));
    if (bus == nullptr)
        return false;

    info->id = audioPortId (isInput, index);
    bus->getName().copyToUTF8 (info->name, CLAP_NAME_SIZE);
    // This assignment sets the whole field, so it has to come before any flag is or-ed in.
    info->flags = index == 0 ? CLAP_AUDIO_PORT_IS_MAIN : 0;
    if (processor->supportsDoublePrecisionProcessing())
        info->flags |= CLAP_AUDIO_PORT_SUPPORTS_64BITS | CLAP_AUDIO_PORT_PREFERS_64BITS | CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE;

    // The channel count comes from the bus's default layout, not from the layout in use at the
    // moment.
    const auto layout = bus->getDefaultLayout();
    info->channel_count = static_cast<std::uint32_t> (layout.size());
    if (layout == juce::AudioChannelSet::mono())
        info->port_type = CLAP_PORT_MONO;
    else if (layout == juce::AudioChannelSet::stereo())
        info->port_type = CLAP_PORT_STEREO;

    // The partner is the bus of the same index in the other direction: input 0 names id 1, output
    // 0 names 0x8000. Without such a bus there is no pair to process in place.
    info->in_place_pair = processor->getBus (! isInput, static_cast<int> (index)) != nullptr ? audioPortId (! isInput, index)
                                                                                             : CLAP_INVALID_ID;
    return true;
}

std::uint32_t ClapJuceWrapper::notePortsCount (bool isInput) const noexcept
{
    return (isInput ? processor->acceptsMidi() : processor->producesMidi()) ? 1u : 0u;
}

// The index is not looked at, since notePortsCount reports at most one port per direction.
bool ClapJuceWrapper::notePortsInfo (std::uint32_t, bool isInput, clap_note_port_info_t* info) const noexcept
{
    *info = {};
    info->id = isInput ? noteInputPortId : noteOutputPortId;
    info->supported_dialects = CLAP_NOTE_DIALECT_MIDI;
    if (processor->supportsMPE())
        info->supported_dialects |= CLAP_NOTE_DIALECT_MIDI_MPE;
    info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
    juce::String (isInput ? "JUCE Note Input" : "JUCE Note Output").copyToUTF8 (info->name, CLAP_NAME_SIZE);
    return true;
}

std::uint32_t ClapJuceWrapper::latencyGet() const noexcept
{
    return static_cast<std::uint32_t> (std::max (0, processor->getLatencySamples()));
}

std::uint32_t ClapJuceWrapper::tailGet() const noexcept
{
    if (! isActive())
        return 0;
    // Seconds become samples at the active rate: 2.5 s at 48000 Hz gives 120000. The comparison
    // below is negated so that a NaN also takes the "infinite" branch and never reaches the
    // integer cast.
    const double samples = std::round (getActiveSampleRate() * processor->getTailLengthSeconds() + 1.5e-8);
    // An endless tail (or one past the 32-bit range) is CLAP's "infinite" value.
    if (! (samples < static_cast<double> (std::numeric_limits<std::int32_t>::max())))
        return static_cast<std::uint32_t> (std::numeric_limits<std::int32_t>::max());
    // A negative tail becomes zero, as casting a negative double to unsigned is undefined.
    return samples > 0.0 ? static_cast<std::uint32_t> (samples) : 0u;
}

bool ClapJuceWrapper::renderSetMode (clap_plugin_render_mode mode) noexcept
{
    // Every mode other than offline counts as realtime.
    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

std::uint32_t ClapJuceWrapper::noteNameCount() noexcept
{
    // The framework's processor interface of this version has no way to name a note, so the list
    // is always empty; it is rebuilt on every count all the same.
    noteNames.clear();
    return static_cast<std::uint32_t> (noteNames.size());
}

bool ClapJuceWrapper::noteNameGet (std::uint32_t index, clap_note_name_t* noteName) noexcept
{
    // The list is read as the last noteNameCount left it, so the count has to come first.
    if (index >= noteNames.size())
        return false;
    const auto& entry = noteNames[index];
    *noteName = {};
    entry.name.copyToUTF8 (noteName->name, CLAP_NAME_SIZE);
    noteName->port = -1;
    noteName->key = entry.key;
    noteName->channel = entry.channel;
    return true;
}

void ClapJuceWrapper::trackInfoChanged() noexcept
{
    hostAccess.requireMainThreadForHostCall ("track_info.get");
    clap_track_info_t info {};
    // When the host gives no information, the processor is not called and no blank properties
    // reach it.
    if (! hostAccess.trackInfo->get (hostAccess.host(), &info))
        return;

    // These start out blank, and a field whose flag is missing is handed on that way.
    juce::AudioProcessor::TrackProperties properties;
    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_NAME) != 0)
    {
        // The host's text need not be terminated within its field, nor be valid UTF-8.
        info.name[CLAP_NAME_SIZE - 1] = '\0';
        // A name that cannot be converted becomes an empty one, and the colour still gets through.
        properties.name = hostTextToString (info.name, CLAP_NAME_SIZE).value_or (juce::String());
    }
    // CLAP's colour struct starts with alpha, while this constructor takes it last.
    if ((info.flags & CLAP_TRACK_INFO_HAS_TRACK_COLOR) != 0)
        properties.colour = juce::Colour (info.color.red, info.color.green, info.color.blue, info.color.alpha);
    processor->updateTrackProperties (properties);
}
