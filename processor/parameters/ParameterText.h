#pragma once

#include "parameters/ParameterFacts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <optional>

namespace quarlow
{
// Tolerant parser of typed values with units; pure, any thread.
// Answers nothing for an empty text, a lone sign, a text that does not start with a number
// (unless it holds a "0") and for anything that is not a finite number.
std::optional<double> parseValueText (juce::String text, double minimum, double maximum);

// parseValueText in the unit the parameter with this id holds its values in, as the parameter's
// own text-to-value reads it: for one whose text rule counts milliseconds "250 ms" is 250 and
// "0.5 s" is 500. For any other id, or none, the same as parseValueText.
std::optional<double> parseValueTextFor (const juce::String& parameterId, juce::String text, double minimum, double maximum);

namespace paramtext
{
// The first maximumLength code points of text; a maximum of 0 or less means no limit.
juce::String truncateToLength (const juce::String& text, int maximumLength);

// The short text that hosts and the editor show for a float parameter's value, by the text rule
// of the table's row for the id (the display name is the row's own).
juce::String formatFloatValue (const juce::String& parameterId, const juce::String& displayName,
                               const juce::NormalisableRange<float>& range, float value, int maximumLength);

// The text of a value by one of the table's text rules, shortened to maximumLength.
juce::String formatValue (params::Text rule, const juce::NormalisableRange<float>& range, float value, int maximumLength);

// The unit label a float parameter reports (its row's); empty when it has none.
juce::String unitLabelFor (const juce::String& parameterId, const juce::NormalisableRange<float>& range);

// The attributes a float parameter installs: category, meta flag, label, value-to-text, text-to-value,
// all from its row of the parameter table.
juce::AudioParameterFloatAttributes floatAttrsFor (const params::Parameter& row, const juce::NormalisableRange<float>& range);

// The same for the row with this id. An id the table does not hold gets plain numbers, or
// percentages for a range within 0 to 1, and neither category nor meta flag.
juce::AudioParameterFloatAttributes floatAttrsFor (const juce::String& parameterId, const juce::String& displayName,
                                                   const juce::NormalisableRange<float>& range);
juce::AudioParameterChoiceAttributes choiceAttrsFor (const juce::StringArray& choices);
juce::AudioParameterBoolAttributes boolAttrs();

// Whether a typed text holds a value at all, for the three kinds of parameter. A float's text
// does when it holds a digit: the parser and its fallbacks make a number of any such text. A
// choice's text does when it names a choice or starts with a whole number (its index). A
// switch's text does when it is "on", "off", "true", "false" or "no", or starts with a whole
// number. Texts that do are read exactly as the attributes above read them.
bool floatTextHoldsValue (const juce::String& text);
bool choiceTextHoldsValue (const juce::StringArray& choices, const juce::String& text);
bool boolTextHoldsValue (const juce::String& text);
} // namespace paramtext
} // namespace quarlow
