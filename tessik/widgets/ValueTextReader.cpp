#include "ValueTextReader.h"

#include <atomic>
#include <cmath>

namespace tessik::widgets
{
namespace
{
// A finite number leads the text (blanks and a typographic minus allowed); a zero counts only
// when written as one, so "abc", "-" and "ms" hold none.
bool holdsNumber (const juce::String& text)
{
    const auto compact = text.trim()
                             .replace (juce::String::charToString (static_cast<juce::juce_wchar> (0x2212)), "-")
                             .removeCharacters (" \t\r\n");
    const auto value = compact.getDoubleValue();
    return std::isfinite (value) && (value != 0.0 || compact.containsChar ('0'));
}

// The library's own reading: a leading decimal number, clamped; no units.
std::optional<double> readPlainNumber (const juce::String& text, double minimum, double maximum)
{
    if (! holdsNumber (text))
        return std::nullopt;
    return juce::jlimit (minimum, maximum, text.trim().getDoubleValue());
}

std::atomic<ValueTextReader> installedReader { nullptr };
} // namespace

std::optional<double> readValueText (const juce::RangedAudioParameter* boundParameter, const juce::String& text,
                                     double minimum, double maximum)
{
    if (dynamic_cast<const juce::AudioParameterFloat*> (boundParameter) != nullptr)
    {
        if (! holdsNumber (text))
            return std::nullopt;
        const auto value = static_cast<double> (boundParameter->convertFrom0to1 (boundParameter->getValueForText (text)));
        return juce::jlimit (minimum, maximum, value);
    }

    const auto reader = installedReader.load (std::memory_order_relaxed);
    return (reader != nullptr ? reader : readPlainNumber) (text, minimum, maximum);
}

void setValueTextReader (ValueTextReader reader) noexcept
{
    installedReader.store (reader, std::memory_order_relaxed);
}
} // namespace tessik::widgets
