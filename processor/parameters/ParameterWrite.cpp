#include "ParameterWrite.h"

#include <cmath>

namespace quarlow
{
namespace
{
// The tree reports only changes of its raw value: moved by far above rounding and far below
// hearing, it differs from the parameter's value and the notification below goes through.
void nudgeRawValue (std::atomic<float>& rawValue, float plainValue) noexcept
{
    const float nudge = std::max (std::abs (plainValue) * 1.0e-5f, 1.0e-6f);
    rawValue.store (plainValue + nudge, std::memory_order_relaxed);
}
} // namespace

void writeParameterThroughTree (juce::RangedAudioParameter& parameter, std::atomic<float>* rawValue,
                                float normalisedValue)
{
    const float normalised = std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : 0.0f;
    // The write below then sets the exact value.
    if (rawValue != nullptr)
        nudgeRawValue (*rawValue, parameter.convertFrom0to1 (normalised));
    parameter.setValueNotifyingHost (normalised);
}

void announceParameterValue (juce::RangedAudioParameter& parameter, std::atomic<float>* rawValue)
{
    const float normalised = parameter.getValue();
    if (rawValue != nullptr)
        nudgeRawValue (*rawValue, parameter.convertFrom0to1 (normalised));
    parameter.sendValueChangedMessageToListeners (normalised);
}
} // namespace quarlow
