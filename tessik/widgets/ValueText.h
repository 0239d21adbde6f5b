#pragma once

#include <juce_core/juce_core.h>

namespace tessik::widgets
{
// What a value control shows until its owner gives it a formatter of its own.
inline juce::String twoDecimals (double value)
{
    return juce::String (value, 2);
}

// Put before a value that modulation moves, so the number reads as the modulated one.
inline const juce::String& modulatedValuePrefix()
{
    static const juce::String prefix (juce::CharPointer_UTF8 ("\xe2\x80\xa2 "));
    return prefix;
}
} // namespace tessik::widgets
