#pragma once

#include "clap/abi/ClapBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A parameter's CLAP id: the framework's string hash of its string id (h = 31 h + code point,
// 32-bit wrap-around), so an id stays the same for as long as the string id does.
inline clap_id clapIdForParameterId (const juce::String& parameterId) noexcept
{
    return static_cast<clap_id> (parameterId.hashCode());
}

inline clap_id clapIdForParameter (const juce::AudioProcessorParameter& parameter) noexcept
{
    if (const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return clapIdForParameterId (withId->getParameterID());
    return clapIdForParameterId (juce::String (parameter.getParameterIndex()));
}
