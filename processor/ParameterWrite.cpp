#include "ParameterWrite.h"

#include <cmath>

namespace quarlow
{
void writeParameterThroughTree (juce::RangedAudioParameter& parameter, std::atomic<float>* rawValue,
                                float normalisedValue)
{
    const float normalised = std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : 0.0f;
    if (rawValue != nullptr)
    {
        // Far above rounding, far below hearing; the write below then sets the exact value.
        const float target = parameter.convertFrom0to1 (normalised);
        const float nudge = std::max (std::abs (target) * 1.0e-5f, 1.0e-6f);
        rawValue->store (target + nudge, std::memory_order_relaxed);
    }
    parameter.setValueNotifyingHost (normalised);
}
} // namespace quarlow
