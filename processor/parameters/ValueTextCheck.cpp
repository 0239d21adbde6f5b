/*
 * Finds a parameter's ValueTextCheck by a cross-cast, since AudioProcessorParameter itself has no
 * such query.
 */
#include "ValueTextCheck.h"

namespace quarlow
{
bool parameterTakesText (const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto* check = dynamic_cast<const ValueTextCheck*> (&parameter);
    return check == nullptr || check->textHoldsValue (text);
}
} // namespace quarlow
