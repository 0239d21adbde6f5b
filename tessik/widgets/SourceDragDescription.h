#pragma once

#include <juce_core/juce_core.h>

namespace tessik::widgets::source_drag
{
// The keys of the modulation sources 1 to 16, the payload that a source chip's drag carries.
extern const char* const sourceKeys[16];

// The payload of a drag of the source with this key: the key as a string var.
juce::var descriptionFor (const juce::String& sourceKey);

// The source a drag description names: an int var gives its value as it is; a string var is
// matched exactly against the first keyCount keys (1-based), 0 when none matches; any other var
// gives 0.
int sourceFromDescription (const juce::var& description, int keyCount = 16);
} // namespace tessik::widgets::source_drag
