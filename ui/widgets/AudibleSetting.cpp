/*
 * Remembers the last value loud enough to hear, so that a power switch can send a parameter to its
 * off value and later bring the old setting back.
 */
#include "AudibleSetting.h"

#include "ui/ParameterAccess.h"

#include <cmath>

namespace quarlow::ui::widgets
{
void AudibleSetting::observe (float value) noexcept
{
    // NaN and infinity are dropped too, so neither can ever be restored.
    if (std::isfinite (value) && value >= audibleFrom)
        heard = value;
}

float AudibleSetting::fallbackFor (const juce::RangedAudioParameter* parameter, float audibleFrom, float otherwise)
{
    if (parameter == nullptr)
        return otherwise;
    // getDefaultValue is normalised to 0..1, while audibleFrom is in the parameter's own units.
    const float byDefault = parameter->convertFrom0to1 (parameter->getDefaultValue());
    return byDefault >= audibleFrom ? byDefault : otherwise;
}

void AudibleSetting::togglePower (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, bool isOff, float offValue)
{
    auto* parameter = tree.getParameter (parameterId);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    float target = offValue;
    // Nothing is observed on this path: the current value is the off one.
    if (isOff)
        target = settingToRestore();
    else
        observe (rawParameterValue (tree, parameterId));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (target));
    parameter->endChangeGesture();
}
} // namespace quarlow::ui::widgets
