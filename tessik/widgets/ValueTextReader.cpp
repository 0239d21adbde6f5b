#include "ValueTextReader.h"

#include <atomic>
#include <cmath>

namespace tessik::widgets
{
namespace
{
// The library's own reading: a leading decimal number, clamped; no units.
std::optional<double> readPlainNumber (const juce::String&, const juce::String& text, double minimum, double maximum)
{
    const auto trimmed = text.trim();
    if (! trimmed.containsAnyOf ("0123456789"))
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return juce::jlimit (minimum, maximum, value);
}

std::atomic<ValueTextReader> installedReader { nullptr };
} // namespace

std::optional<double> readValueText (const juce::String& parameterId, const juce::String& text, double minimum,
                                     double maximum)
{
    const auto reader = installedReader.load (std::memory_order_relaxed);
    return (reader != nullptr ? reader : readPlainNumber) (parameterId, text, minimum, maximum);
}

void setValueTextReader (ValueTextReader reader) noexcept
{
    installedReader.store (reader, std::memory_order_relaxed);
}
} // namespace tessik::widgets
