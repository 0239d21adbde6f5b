#include "AudibleSetting.h"

#include <cmath>

namespace quarlow::ui::widgets
{
void AudibleSetting::observe (float value) noexcept
{
    if (std::isfinite (value) && value >= audibleFrom)
        heard = value;
}

float AudibleSetting::fallbackFor (const juce::RangedAudioParameter* parameter, float audibleFrom, float otherwise)
{
    if (parameter == nullptr)
        return otherwise;
    const float byDefault = parameter->convertFrom0to1 (parameter->getDefaultValue());
    return byDefault >= audibleFrom ? byDefault : otherwise;
}
} // namespace quarlow::ui::widgets
